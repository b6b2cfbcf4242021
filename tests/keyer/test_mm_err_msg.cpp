#include <gtest/gtest.h>

#include <map>
#include <string>

#include "keyer/mmErrMsg.h"

namespace {

// The 37 published texts, each once: the general, wave, MIDI, timer, joystick and
// file codes.
const std::map<std::uint16_t, std::string> kPublished = {
    {0, "no error"},
    {1, "unspecified error"},
    {2, "device ID out of range"},
    {3, "driver failed enable"},
    {4, "device already allocated"},
    {5, "device handle is invalid"},
    {6, "no device driver present"},
    {7, " memory allocation error"},  // the leading blank is part of the text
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

const std::string kUnknown = "invalid parameter passed to error translation routine!";

TEST(WaveErrorText, EveryPublishedText) {
    ASSERT_EQ(kPublished.size(), 37u);
    for (const auto& [code, text] : kPublished) EXPECT_EQ(wave_error_text(code), text) << code;
}

// Every other code, the gaps between the groups and past the last one included, has
// the one text for a code without its own.
TEST(WaveErrorText, EveryOtherCodeIsUnknown) {
    int unknown = 0;
    for (int code = 0; code <= 65535; ++code) {
        if (kPublished.count(static_cast<std::uint16_t>(code)) != 0) continue;
        EXPECT_EQ(wave_error_text(static_cast<std::uint16_t>(code)), kUnknown) << code;
        ++unknown;
    }
    EXPECT_EQ(unknown, 65536 - 37);
}

}  // namespace
