// The one rule for a number written as text (the command line's options and the
// band's settings file): what is a number, what is one out of range, and how a range
// is written in a message.
#include <gtest/gtest.h>

#include <cstdint>

#include "readers/number_text.h"

namespace {

// Every row checks the output argument as well as the reading. A text that has the form of a whole
// number but lies outside 5 to 75 is out of range, even one too long for an int, so a parse
// overflow must not turn into "not a number". A plus sign, blanks, a point, an exponent or a hex
// prefix spoils the form itself.
TEST(NumberText, WholeNumbersByOneRule) {
    constexpr NumberRange<int> wpm{5, 75};
    struct Case {
        const char* text;
        NumberReading reading;
        // The rows that are not read carry 0 here only as filler.
        int value;  // when read
    } cases[] = {
        {"5", NumberReading::kRead, 5},
        {"75", NumberReading::kRead, 75},
        {"007", NumberReading::kRead, 7},
        {"4", NumberReading::kOutOfRange, 0},
        {"80", NumberReading::kOutOfRange, 0},
        {"-3", NumberReading::kOutOfRange, 0},
        {"99999999999999999999", NumberReading::kOutOfRange, 0},
        {"-99999999999999999999", NumberReading::kOutOfRange, 0},
        {"", NumberReading::kNotANumber, 0},
        {"-", NumberReading::kNotANumber, 0},
        {"+20", NumberReading::kNotANumber, 0},
        {" 20", NumberReading::kNotANumber, 0},
        {"20 ", NumberReading::kNotANumber, 0},
        {"20.0", NumberReading::kNotANumber, 0},
        {"2e1", NumberReading::kNotANumber, 0},
        {"0x14", NumberReading::kNotANumber, 0},
        {"fast", NumberReading::kNotANumber, 0},
    };
    for (const Case& c : cases) {
        // -1 lies outside the range, so a value written on a failed reading would show.
        int value = -1;
        EXPECT_EQ(read_number(c.text, wpm, value), c.reading) << '"' << c.text << '"';
        EXPECT_EQ(value, c.reading == NumberReading::kRead ? c.value : -1) << c.text;
    }
}

// A minus sign is part of a well-formed number even for an unsigned type: "-0" reads as zero,
// while "-1" is a number below the range rather than a malformed text.
TEST(NumberText, UnsignedNumbersKnowAMinusSignIsOutOfRange) {
    // The range spans the whole type, so only a text that the type cannot hold is out of range:
    // 18446744073709551615 is the largest value and one more is refused.
    constexpr NumberRange<std::uint64_t> seed{0, UINT64_MAX};
    struct Case {
        const char* text;
        NumberReading reading;
    } cases[] = {
        {"0", NumberReading::kRead},
        {"-0", NumberReading::kRead},
        {"18446744073709551615", NumberReading::kRead},
        {"18446744073709551616", NumberReading::kOutOfRange},
        {"-1", NumberReading::kOutOfRange},
        {"-18446744073709551616", NumberReading::kOutOfRange},
        {"--1", NumberReading::kNotANumber},
        {"1-", NumberReading::kNotANumber},
    };
    for (const Case& c : cases) {
        std::uint64_t value = 7;
        EXPECT_EQ(read_number(c.text, seed, value), c.reading) << c.text;
    }
    // 4294967296 is one more than UINT32_MAX. Cut down to 32 bits it would become 0, which is in
    // range, so the check has to come before any narrowing.
    std::uint32_t small = 0;
    EXPECT_EQ(read_number("4294967296", NumberRange<std::uint32_t>{0, UINT32_MAX}, small),
              NumberReading::kOutOfRange);
}

// Digits are needed on both sides of a point and after an "e". "1e999" has the right form but is
// too large for a double, so it is out of range, while "nan" and "inf" are not numbers at all.
TEST(NumberText, FractionsAreFiniteDecimals) {
    constexpr NumberRange<double> snr{-10, 60};
    struct Case {
        const char* text;
        NumberReading reading;
        double value;
    } cases[] = {
        {"12", NumberReading::kRead, 12},
        {"-7.5", NumberReading::kRead, -7.5},
        {"0.25", NumberReading::kRead, 0.25},
        {"1e1", NumberReading::kRead, 10},
        {"2.5e-1", NumberReading::kRead, 0.25},
        {"60.5", NumberReading::kOutOfRange, 0},
        {"1e999", NumberReading::kOutOfRange, 0},
        {"nan", NumberReading::kNotANumber, 0},
        {"inf", NumberReading::kNotANumber, 0},
        {"-inf", NumberReading::kNotANumber, 0},
        {".5", NumberReading::kNotANumber, 0},
        {"5.", NumberReading::kNotANumber, 0},
        {"1e", NumberReading::kNotANumber, 0},
        {"0x1p3", NumberReading::kNotANumber, 0},
        {"1,5", NumberReading::kNotANumber, 0},
    };
    for (const Case& c : cases) {
        double value = -99;
        EXPECT_EQ(read_number(c.text, snr, value), c.reading) << c.text;
        // Exact comparison works because 12, -7.5, 0.25 and 10 have exact binary forms.
        EXPECT_EQ(value, c.reading == NumberReading::kRead ? c.value : -99) << c.text;
    }
}

// A message names the option's own range, written as a person writes numbers.
TEST(NumberText, MessagesNameTheOptionsRange) {
    // Whole limits of a double range are written without a decimal part.
    EXPECT_EQ(number_problem("--seconds", "0", NumberRange<double>{1, 3600},
                             NumberReading::kOutOfRange),
              "--seconds needs a number from 1 to 3600; \"0\" is out of range");
    EXPECT_EQ(number_problem("--snr", "x", NumberRange<double>{-10, 60}, NumberReading::kNotANumber),
              "--snr needs a number, not \"x\"");
    EXPECT_EQ(number_problem("--gain", "9", NumberRange<double>{0.5, 2.25},
                             NumberReading::kOutOfRange),
              "--gain needs a number from 0.5 to 2.25; \"9\" is out of range");
    // The text is quoted as typed, since this one has no int value to print.
    EXPECT_EQ(number_problem("--wpm", "99999999999999999999", NumberRange<int>{5, 75},
                             NumberReading::kOutOfRange),
              "--wpm needs a whole number from 5 to 75; \"99999999999999999999\" is out of range");
    // The upper limit must be printed from the integer: passed through a double it would be
    // rounded up to 18446744073709551616.
    EXPECT_EQ(number_problem("--seed", "-1", NumberRange<std::uint64_t>{0, UINT64_MAX},
                             NumberReading::kOutOfRange),
              "--seed needs a whole number from 0 to 18446744073709551615; \"-1\" is out of range");
    // A number that was read gives an empty message.
    EXPECT_EQ(number_problem("--wpm", "20", NumberRange<int>{5, 75}, NumberReading::kRead), "");
}

}  // namespace
