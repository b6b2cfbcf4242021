/*
 * Turns text into numbers, and numbers and failed readings back into text. The read_number
 * overloads share read_any, which checks the form first, then converts, then compares with the
 * range, so each type follows the same steps. The outcome it gives is what number_problem words as
 * a message, with the bounds written by number_text.
 */
#include "readers/number_text.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>
#include <type_traits>

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Digits with an optional minus sign in front, and for a fraction an optional
// decimal point with digits around it and an optional exponent. Nothing else: the
// parsers below would otherwise take "inf", "0x1p3" or "1." as numbers too.
bool number_shaped(std::string_view t, bool fraction) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    const std::size_t digits_from = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    // At least one digit must come before anything else, so "", "-" and ".5" all stop here.
    // read_any relies on this when it looks at the first character.
    if (i == digits_from) return false;
    // For a whole number the digits must reach the end: "12.0" stops at index 2 of 4 and is
    // refused.
    if (!fraction) return i == t.size();
    if (i < t.size() && t[i] == '.') {
        const std::size_t after = ++i;
        while (i < t.size() && is_digit(t[i])) ++i;
        if (i == after) return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        // A plus sign is taken only here: "1e+3" passes, "+1" does not.
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        const std::size_t after = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        if (i == after) return false;
    }
    return i == t.size();
}

template <class Number>
NumberReading read_any(std::string_view text, NumberRange<Number> range, Number& value) {
    constexpr bool fraction = std::is_floating_point_v<Number>;
    if (!number_shaped(text, fraction)) return NumberReading::kNotANumber;
    // A whole number of the right form that the type cannot hold (too many digits, or
    // a minus sign before an unsigned one) is out of range, not "no number".
    if (!std::is_signed_v<Number> && text.front() == '-') {
        // Minus zero is still zero, so for an unsigned type "-0" and "-000" lose their sign and
        // read as 0, while "-5" is out of range. The sign has to go because std::from_chars takes
        // no minus for an unsigned type.
        bool zero = true;
        for (char c : text.substr(1)) zero = zero && c == '0';
        if (!zero) return NumberReading::kOutOfRange;
        text.remove_prefix(1);
    }
    Number v{};
    // std::from_chars ignores the locale, so the decimal mark is a point on every system.
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The form was right but the type is too small, as with "5000000000" for a 32-bit int or
    // "1e400" for a double.
    if (ec == std::errc::result_out_of_range) return NumberReading::kOutOfRange;
    if (ec != std::errc() || end != text.data() + text.size()) return NumberReading::kNotANumber;
    if constexpr (fraction) {
        if (!std::isfinite(v)) return NumberReading::kOutOfRange;
    }
    // Both bounds belong to the range: from 5 to 75, "5" and "75" are read and "80" is not.
    if (v < range.low || v > range.high) return NumberReading::kOutOfRange;
    // The caller's variable is written only here, after every check, so a default already in it
    // survives a failed reading.
    value = v;
    return NumberReading::kRead;
}

}  // namespace

NumberReading read_number(std::string_view text, NumberRange<int> range, int& value) {
    return read_any(text, range, value);
}
NumberReading read_number(std::string_view text, NumberRange<std::uint32_t> range,
                          std::uint32_t& value) {
    return read_any(text, range, value);
}
NumberReading read_number(std::string_view text, NumberRange<std::uint64_t> range,
                          std::uint64_t& value) {
    return read_any(text, range, value);
}
NumberReading read_number(std::string_view text, NumberRange<double> range, double& value) {
    return read_any(text, range, value);
}

std::string number_text(double value) {
    char buf[64];
    // With no precision given, std::to_chars writes the fewest digits that read back as the same
    // value, and the fixed format keeps an exponent out: 3600.0 gives "3600".
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string number_text(std::int64_t value) {
    return std::to_string(value);
}

std::string number_text(std::uint64_t value) {
    return std::to_string(value);
}

template <class Number>
std::string number_problem(std::string_view option, std::string_view text,
                           NumberRange<Number> range, NumberReading reading) {
    const std::string kind = std::is_floating_point_v<Number> ? "a number" : "a whole number";
    const std::string name(option);
    const std::string quoted = "\"" + std::string(text) + "\"";
    switch (reading) {
        case NumberReading::kRead:
            return {};
        case NumberReading::kNotANumber:
            return name + " needs " + kind + ", not " + quoted;
        case NumberReading::kOutOfRange:
            break;
    }
    // The type of the bounds picks the number_text overload, so a double range from 0.5 to 10 is
    // written "from 0.5 to 10".
    return name + " needs " + kind + " from " + number_text(range.low) + " to " +
           number_text(range.high) + "; " + quoted + " is out of range";
}

// The template's body is in this file, so other files can link only to the types instantiated
// here. A further Number type needs its own line.
template std::string number_problem(std::string_view, std::string_view, NumberRange<int>,
                                    NumberReading);
template std::string number_problem(std::string_view, std::string_view,
                                    NumberRange<std::uint32_t>, NumberReading);
template std::string number_problem(std::string_view, std::string_view,
                                    NumberRange<std::uint64_t>, NumberReading);
template std::string number_problem(std::string_view, std::string_view, NumberRange<double>,
                                    NumberReading);
