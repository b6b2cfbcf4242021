// What each caller does with what the operator sent.
#include <gtest/gtest.h>

#include "pileup/caller_matching.h"

namespace {

using R = CallerReaction;
constexpr R N = R::kNone, A = R::kAnswer, C = R::kCorrect, P = R::kRepeat;

TEST(CallerMatching, EachCallerReactsToWhatWasSent) {
    const std::vector<Text> calls = {u"K1ABC", u"W4XY", u"DL4ZZ", u"K1ABD"};
    struct Case {
        const char16_t* sent;
        std::vector<R> expected;
    } cases[] = {
        // Exact, in any case: only that station, even where another is one off.
        {u"K1ABC", {A, N, N, N}},
        {u"w4xy", {N, A, N, N}},
        {u" DL4ZZ ", {N, N, A, N}},
        // One character off: changed, missing or extra; both near calls correct it.
        {u"K1ABE", {C, N, N, C}},
        {u"W4X", {N, C, N, N}},
        {u"W4XYZ", {N, C, N, N}},
        {u"DL4Z", {N, N, C, N}},
        {u"XDL4ZZ", {N, N, C, N}},
        // A part with "?": the callers whose call holds it repeat.
        {u"4?", {N, P, P, N}},
        {u"K1?", {P, N, N, P}},
        {u"k1ab?", {P, N, N, P}},
        {u"ZZ?", {N, N, P, N}},
        {u"K1ABC?", {P, N, N, N}},
        // "?" alone: all of them.
        {u"?", {P, P, P, P}},
        {u" ? ", {P, P, P, P}},
        // Nobody's.
        {u"JA1XYZ", {N, N, N, N}},
        {u"K2ABX", {N, N, N, N}},
        {u"9?", {N, N, N, N}},
        {u"", {N, N, N, N}},
        {u"   ", {N, N, N, N}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(react_to(c.sent, calls), c.expected) << text_to_utf8(c.sent);
}

TEST(CallerMatching, OneCharacterOffCountsOneEditOnly) {
    struct Case {
        const char16_t* a;
        const char16_t* b;
        bool off;
    } cases[] = {
        {u"K1ABC", u"K1ABD", true},  {u"K1ABC", u"K1AB", true},  {u"K1ABC", u"K1ABCD", true},
        {u"K1ABC", u"1ABC", true},   {u"K1ABC", u"k1abd", true}, {u"K1ABC", u"K1ABC", false},
        {u"K1ABC", u"K1ACB", false}, {u"K1ABC", u"K1A", false},  {u"K1ABC", u"", false},
        {u"K", u"", true},           {u"", u"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(one_character_off(c.a, c.b), c.off)
            << text_to_utf8(c.a) << " " << text_to_utf8(c.b);
        EXPECT_EQ(one_character_off(c.b, c.a), c.off)
            << text_to_utf8(c.b) << " " << text_to_utf8(c.a);
    }
}

}  // namespace
