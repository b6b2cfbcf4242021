#pragma once
// What the command line's uses share about their options: the one rule for a number
// (readers/number_text.h), how --help states it, and the error that stops reading the
// arguments with one line saying why.
#include <string>

#include "readers/number_text.h"

struct BadArguments {
    std::string what;
};

// The rule, as --help states it.
inline constexpr const char* kNumberRule =
    "Numbers are written in digits (a minus sign where the value may be negative, a\n"
    "decimal point where it may have a fraction); a value outside an option's range is\n"
    "refused, and the message names the range.\n";

// `text` as the value of `option`, or BadArguments naming the option's range.
template <class Number>
Number option_number(const std::string& option, const std::string& text,
                     NumberRange<Number> range) {
    Number value{};
    const NumberReading reading = read_number(text, range, value);
    if (reading != NumberReading::kRead)
        throw BadArguments{number_problem(option, text, range, reading)};
    return value;
}
