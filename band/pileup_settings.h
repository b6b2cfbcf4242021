#pragma once
// What the pile-up takes from the band's settings besides Callers and LIDs.
//
// The callers' speeds, in wpm from the operator's: each caller sends at a speed
// drawn evenly from slowest to fastest above it (below it where negative), never below
// 5 wpm. The default is the spread heard on the air, a little more above than below.
// Kept with the band's settings, which hold the pile-up's.
#include <algorithm>
#include <utility>

struct CallerSpeedRange {
    int slowest = -3;
    int fastest = 5;
    static constexpr int limit = 20;  // either end within this many of the operator
};

// The range with each end within the limit, and slowest not above fastest (a range
// given the wrong way round is taken as meant).
inline CallerSpeedRange held_inside(CallerSpeedRange r) {
    r.slowest = std::clamp(r.slowest, -CallerSpeedRange::limit, CallerSpeedRange::limit);
    r.fastest = std::clamp(r.fastest, -CallerSpeedRange::limit, CallerSpeedRange::limit);
    if (r.slowest > r.fastest) std::swap(r.slowest, r.fastest);
    return r;
}

// The operator's CQ in a pile-up; "<call>" stands for the call in the call box.
inline constexpr char kUsualCqText[] = "CQ TEST <call>";
