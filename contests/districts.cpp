/*
 * Maps the digit in a US or Canadian call to the states, provinces or sections that fit it.
 * call_district finds the digit, fitting uses it as the row of one of four tables, and all_of
 * joins the same tables into one list per kind. A row's position is its district, so the rows must
 * stay in digit order.
 */
#include "contests/districts.h"

#include <algorithm>
#include <array>

namespace {

// US call districts 0 to 9.
const std::array<std::vector<std::string>, 10> kUsStates = {{
    {"CO", "IA", "KS", "MN", "MO", "NE", "ND", "SD"},
    {"CT", "MA", "ME", "NH", "RI", "VT"},
    {"NJ", "NY"},
    {"DE", "MD", "PA", "DC"},
    {"AL", "FL", "GA", "KY", "NC", "SC", "TN", "VA"},
    {"AR", "LA", "MS", "NM", "OK", "TX"},
    {"CA"},
    {"AZ", "ID", "MT", "NV", "OR", "UT", "WA", "WY"},
    {"MI", "OH", "WV"},
    {"IL", "IN", "WI"},
}};

const std::array<std::vector<std::string>, 10> kUsSections = {{
    {"CO", "IA", "KS", "MN", "MO", "NE", "ND", "SD"},
    {"CT", "EMA", "ME", "NH", "RI", "VT", "WMA"},
    {"ENY", "NLI", "NNJ", "NNY", "SNJ", "WNY"},
    {"DE", "EPA", "MDC", "WPA"},
    {"AL", "GA", "KY", "NC", "NFL", "SC", "SFL", "WCF", "TN", "VA"},
    {"AR", "LA", "MS", "NM", "NTX", "OK", "STX", "WTX"},
    {"EB", "LAX", "ORG", "SB", "SCV", "SDG", "SF", "SJV", "SV", "PAC"},
    {"AZ", "EWA", "ID", "MT", "NV", "OR", "UT", "WWA", "WY", "AK"},
    {"MI", "OH", "WV"},
    {"IL", "IN", "WI"},
}};

// Canadian districts by the digit of VE/VA calls (VO and VY calls below).
const std::array<std::vector<std::string>, 10> kVeProvinces = {{
    {"NU"}, {"NS"}, {"QC"}, {"ON"}, {"MB"}, {"SK"}, {"AB"}, {"BC"}, {"NT"}, {"NB"},
}};
const std::array<std::vector<std::string>, 10> kVeSections = {{
    {"NT"}, {"MAR"}, {"QC"}, {"ONE", "ONN", "ONS", "GH"}, {"MB"}, {"SK"}, {"AB"}, {"BC"}, {"NT"}, {"MAR"},
}};

// The first appearance decides a value's place and later repeats are dropped: MAR stands in rows 1
// and 9 of kVeSections but comes out once, and the PAC among the extras in all_of adds nothing,
// because row 6 of kUsSections already gave it.
std::vector<std::string> flatten(const std::array<std::vector<std::string>, 10>& a,
                                 const std::array<std::vector<std::string>, 10>& b,
                                 std::vector<std::string> extra) {
    std::vector<std::string> out;
    for (const auto* table : {&a, &b})
        for (const auto& d : *table)
            for (const std::string& s : d)
                if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    for (std::string& s : extra)
        if (std::find(out.begin(), out.end(), s) == out.end()) out.push_back(std::move(s));
    return out;
}

}  // namespace

const std::vector<std::string>& all_of(DistrictList list) {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The extras named here stand in no row of the two tables.
    static const std::vector<std::string> states =
        flatten(kUsStates, kVeProvinces, {"AK", "HI", "NL", "PE", "YT", "PR"});
    static const std::vector<std::string> sections =
        flatten(kUsSections, kVeSections, {"PR", "VI", "PAC", "NL", "PE"});
    return list == DistrictList::kStates ? states : sections;
}

int call_district(std::string_view call) {
    // Only capital letters count, so a call in lower case gives -1. For "9A1XY" the leading 9 is
    // skipped, the A ends the first loop and the result is 1.
    std::size_t i = 0;
    // A call may start with a digit ("2E0ABC" is not ours, but "9A" calls are): the
    // district digit is the first digit after at least one letter.
    while (i < call.size() && !(call[i] >= 'A' && call[i] <= 'Z')) ++i;
    for (; i < call.size(); ++i)
        if (call[i] >= '0' && call[i] <= '9') return call[i] - '0';
    return -1;
}

std::vector<std::string> fitting(DistrictList list, std::string_view country_prefix,
                                 std::string_view call) {
    const bool states = list == DistrictList::kStates;
    const int d = call_district(call);
    // Keeps the table lookups below in range. It comes before the country tests, so even a KL call
    // gets an empty list when it has no digit.
    if (d < 0) return {};
    if (country_prefix == "K") return states ? kUsStates[d] : kUsSections[d];
    if (country_prefix == "KL") return {"AK"};
    if (country_prefix == "KH6") return {states ? "HI" : "PAC"};
    if (country_prefix == "KP4") return {"PR"};
    if (country_prefix != "VE") return {};
    // VO1/VO2 Newfoundland and Labrador, VY1 Yukon, VY2 Prince Edward Island, VY0 Nunavut.
    if (call.substr(0, 2) == "VO") return {"NL"};
    // The VO and VY tests must come before the table lookup: VY1 would otherwise take row 1 and
    // give NS or MAR.
    if (call.substr(0, 3) == "VY1") return {states ? "YT" : "NT"};
    if (call.substr(0, 3) == "VY2") return {"PE"};
    if (call.substr(0, 3) == "VY0") return {states ? "NU" : "NT"};
    return states ? kVeProvinces[d] : kVeSections[d];
}
