// The effect sounds shipped beside the program: each decodes to a loop of a few
// seconds that joins without a click and leaves room under full scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "keyer/wav_file.h"

namespace {

// Power at `hz` over the loop (Goertzel), relative to the signal's whole power.
double share_at(const std::vector<std::int16_t>& s, double hz) {
    const double k = 2 * std::cos(2 * M_PI * hz / 8000);
    double a = 0, b = 0, total = 0;
    for (std::int16_t v : s) {
        const double c = v + k * a - b;
        b = a;
        a = c;
        total += double(v) * v;
    }
    const double power = a * a + b * b - k * a * b;
    return power / (total * s.size() / 2);
}

TEST(EffectFiles, LoopsCleanly) {
    const char* names[] = {"Static.wav", "Static2.wav", "qrm.wav", "qrm2.wav"};
    for (const char* name : names) {
        const auto s = load_wav_8k_mono(std::string(DW_SOURCE_DIR) + "/data/" + name);
        ASSERT_FALSE(s.empty()) << name;
        EXPECT_GE(s.size(), 2u * 8000) << name;
        EXPECT_LE(s.size(), 20u * 8000) << name;
        std::vector<int> steps;
        for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
        std::sort(steps.begin(), steps.end());
        const int seam = std::abs(s.front() - s.back());
        EXPECT_LE(seam, steps[steps.size() * 999 / 1000]) << name << ": the seam clicks";
        const auto [low, high] = std::minmax_element(s.begin(), s.end());
        EXPECT_LT(std::max(-int(*low), int(*high)), 32767 * 9 / 10) << name;
    }
}

// The neighbouring station keys a few hundred hertz above the usual 700 Hz pitch.
TEST(EffectFiles, NeighbourStationIsOffThePitch) {
    const auto s = load_wav_8k_mono(std::string(DW_SOURCE_DIR) + "/data/qrm.wav");
    ASSERT_FALSE(s.empty());
    EXPECT_GT(share_at(s, 1000), 100 * share_at(s, 700));
}

}  // namespace
