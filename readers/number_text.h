#pragma once
// A number written as text, read by one rule wherever the program takes one from a
// command line or from a settings file of its own: decimal digits, a minus sign where
// the number may be negative, and for a number with a fraction a decimal point (or an
// exponent, as the program itself writes very small ones). No blanks, no plus sign,
// no hexadecimal, nothing after the number; a fraction must be finite.
//
// A text of that form whose value lies outside the range asked for is told apart from
// a text that is no number at all, so that a message can say which: "out of range"
// names the range, never what the machine's integer happens to hold.
#include <cstdint>
#include <string>
#include <string_view>

enum class NumberReading { kRead, kNotANumber, kOutOfRange };

template <class Number>
struct NumberRange {
    Number low, high;
};

// Reads `text` into `value` when it is a number within `range`; `value` is left
// alone otherwise.
NumberReading read_number(std::string_view text, NumberRange<int> range, int& value);
NumberReading read_number(std::string_view text, NumberRange<std::uint32_t> range,
                          std::uint32_t& value);
NumberReading read_number(std::string_view text, NumberRange<std::uint64_t> range,
                          std::uint64_t& value);
NumberReading read_number(std::string_view text, NumberRange<double> range, double& value);

// A bound as a person writes it: 1, 3600, -10, 0.5 (never 1.000000).
std::string number_text(double value);
std::string number_text(std::int64_t value);
std::string number_text(std::uint64_t value);
inline std::string number_text(int value) { return number_text(std::int64_t{value}); }
inline std::string number_text(std::uint32_t value) { return number_text(std::uint64_t{value}); }

// The one line a command line says about a value it cannot use, for `option`:
//   --wpm needs a whole number, not "fast"
//   --wpm needs a whole number from 5 to 75; "80" is out of range
// (a "number" for an option that takes a fraction). Empty for kRead.
template <class Number>
std::string number_problem(std::string_view option, std::string_view text,
                           NumberRange<Number> range, NumberReading reading);
