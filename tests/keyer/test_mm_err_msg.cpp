#include <gtest/gtest.h>

#include "keyer/mmErrMsg.h"

TEST(WaveErrorText, KnownCodesAndTheRest) {
    struct Case {
        std::uint16_t code;
        const char* text;
    };
    const Case cases[] = {
        {0, "no error"},
        {2, "device ID out of range"},
        {6, "no device driver present"},
        {7, " memory allocation error"},  // the leading blank is part of the text
        {11, "invalid parameter passed"},
        {12, "invalid parameter passed to error translation routine!"},
        {31, "invalid parameter passed to error translation routine!"},
        {32, "unsupported wave format"},
        {34, "header not prepared"},
        {35, "device is synchronous"},
        {36, "invalid parameter passed to error translation routine!"},
        {64, "header not prepared"},
        {65, "still something playing"},
        {69, "invalid setup"},
        {97, "request not completed"},
        {129, "time struct size"},
        {165, "bad parameters"},
        {166, "request not completed"},
        {167, "joystick is unplugged"},
        {257, "file not found"},
        {266, "file is unbuffered"},
        {267, "invalid parameter passed to error translation routine!"},
        {65535, "invalid parameter passed to error translation routine!"},
    };
    for (const Case& c : cases) EXPECT_EQ(wave_error_text(c.code), c.text) << c.code;
}

TEST(WaveErrorText, EveryCodeHasAText) {
    int known = 0;
    const std::string_view unknown = wave_error_text(12);
    for (int code = 0; code <= 65535; ++code) {
        const std::string_view t = wave_error_text(static_cast<std::uint16_t>(code));
        EXPECT_FALSE(t.empty()) << code;
        if (t != unknown) ++known;
    }
    // The general, wave, MIDI, timer, joystick and file codes.
    EXPECT_EQ(known, 12 + 4 + 6 + 2 + 3 + 10);
}

TEST(WaveErrorText, EveryPublishedText) {
    // All 37 codes with a text of their own, written out one by one.
    struct Row {
        std::uint16_t code;
        const char* text;
    };
    const Row rows[] = {
        {0, "no error"},
        {1, "unspecified error"},
        {2, "device ID out of range"},
        {3, "driver failed enable"},
        {4, "device already allocated"},
        {5, "device handle is invalid"},
        {6, "no device driver present"},
        {7, " memory allocation error"},
        {8, "function isn't supported"},
        {9, "error value out of range"},
        {10, "invalid flag passed"},
        {11, "invalid parameter passed"},
        {32, "unsupported wave format"},
        {33, "still something playing"},
        {34, "header not prepared"},
        {35, "device is synchronous"},
        {64, "header not prepared"},
        {65, "still something playing"},
        {66, "no current map"},
        {67, "hardware is still busy"},
        {68, "port no longer connected"},
        {69, "invalid setup"},
        {97, "request not completed"},
        {129, "time struct size"},
        {165, "bad parameters"},
        {166, "request not completed"},
        {167, "joystick is unplugged"},
        {257, "file not found"},
        {258, "out of memory"},
        {259, "cannot open"},
        {260, "cannot close"},
        {261, "cannot read"},
        {262, "cannot write"},
        {263, "cannot seek"},
        {264, "cannot expand file"},
        {265, "chunk not found"},
        {266, "file is unbuffered"},
    };
    ASSERT_EQ(std::size(rows), 37u);
    for (const Row& r : rows) EXPECT_EQ(wave_error_text(r.code), r.text) << r.code;
}
