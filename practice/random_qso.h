#pragma once
// The random QSO: a made-up station answers the operator's call with a typical
// exchange of greetings, name, town, report and a remark or its rig.
//
// The composition is split in two so that each sentence can be checked on its own:
// draw_random_qso() makes every draw, in the program's order, and compose_random_qso()
// builds the text from those draws alone.
#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

#include "keyer/random_source.h"
#include "keyer/text.h"

// A US state for the robot's QTH and the call-area digit it gives the robot's call
// (-1 when it gives none and the drawn digit stays). Not a state of the QSO engine.
struct UsState {
    std::u16string_view text;
    int call_area;
};
// The earlier name, which the tests of the lists still use.
using QsoState = UsState;

// The pick lists, exactly as the robot sends them (the text is upper-cased later).
// An entry listed twice has twice the chance.
extern const std::array<std::u16string_view, 10> kQsoPrefixes;
extern const std::array<std::u16string_view, 29> kQsoNames;
extern const std::array<std::u16string_view, 32> kQsoTowns;
extern const std::array<UsState, 43> kQsoStates;
extern const std::array<std::u16string_view, 19> kQsoRigs;
extern const std::array<std::u16string_view, 13> kQsoReports;
extern const std::array<std::u16string_view, 19> kQsoRemarks;
constexpr std::size_t kQsoTemplateCount = 12;

// Every draw of one random QSO, each an index into its list (out-of-range values
// wrap round, so any set of draws composes a text).
struct QsoDraws {
    std::uint32_t prefix = 0;
    std::uint32_t digit = 0;  // 0..9, replaced by the state's call area where it has one
    std::array<char16_t, 3> letters{u'A', u'A', u'A'};
    std::uint32_t suffix_length_pick = 0;  // 0..5: picks 1 and 2 keep two letters, others three
    std::uint32_t name = 0;
    std::uint32_t town = 0;
    std::uint32_t state = 0;
    std::uint32_t rig = 0;
    std::uint32_t report = 0;
    std::uint32_t remark = 0;
    std::uint32_t sentence = 0;  // template 1..12 as 0..11
};

// Draws in order: prefix, digit, three letters, suffix length, name, town, state,
// rig, report, remark, template. `pause` runs after the call's draws and after each
// of the six picks that follow them (seven times).
QsoDraws draw_random_qso(RandomSource& random, const std::function<void()>& pause);

// The robot's call: prefix, digit (the state's call area where it has one) and a
// suffix of two or three letters; at most six characters.
Text robot_call(const QsoDraws& draws);

// The whole text for the operator's call `op`, upper-cased by ASCII rules.
Text compose_random_qso(const QsoDraws& draws, std::u16string_view op);
