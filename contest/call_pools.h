#pragma once
// The call signs the simulated stations are drawn from. Each entry is a template:
// drawing it gives its tail fresh letters, so the operator hears far more calls
// than are stored here. Entries that occur more than once are drawn more often.
// The lists themselves are made by tools/gen_call_pools.py.
#include <array>
#include <string_view>

// Stations from all over the world, about a quarter of them North American.
extern const std::array<std::u16string_view, 6000> calls_intl;
// Fifth call district: every entry contains a "5".
extern const std::array<std::u16string_view, 30> calls_5;
// Sixth call district: calls_5 with the 5s and 6s swapped, place for place, but one.
extern const std::array<std::u16string_view, 30> calls_6;
// US stations heard in the in-Texas exchange: 0-29 fifth district, 30-59 any.
extern const std::array<std::u16string_view, 60> calls_tx;
// US stations for every other exchange: 0-29 as calls_6, 30-59 any.
extern const std::array<std::u16string_view, 60> calls_ca;
