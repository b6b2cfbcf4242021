#pragma once
// The states, provinces and ARRL/RAC sections by call district: what a station in
// the US or Canada sends most of the time is one that fits the digit of its call.
#include <string>
#include <string_view>
#include <vector>

enum class DistrictList { kStates, kSections };

// Every state and province (kStates) or section (kSections), in one list.
const std::vector<std::string>& all_of(DistrictList list);
// Those that fit a call of this country (its primary prefix in the country file,
// "K" or "VE") with this call; empty when none is known (a call without a digit,
// or another country).
std::vector<std::string> fitting(DistrictList list, std::string_view country_prefix,
                                 std::string_view call);
// The digit of a call's district: the first digit after its prefix letters; -1 for none.
int call_district(std::string_view call);
