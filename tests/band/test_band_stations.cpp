// Band stations judged on the rendered sound: a station that sends again and again
// under one fading key drifts in level from one text to the next instead of jumping,
// the stations marked to flutter do so only while the band's flutter is on, and
// interference comes close enough to the operator's pitch that a narrow filter does
// not always keep it out.
#include <gtest/gtest.h>

#include <numeric>

#include "band/band_mix.h"
#include "band_signals.h"

namespace {

constexpr std::size_t rate = 8000;

BandConditions clean_band(std::uint64_t seed) {
    BandConditions c;
    c.snr_db = 60;
    c.qsb = Qsb::slow;
    c.level_spread_db = 0;
    c.pitch_hz = 700;
    c.seed = seed;
    return c;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const double ma = std::accumulate(a.begin(), a.end(), 0.0) / static_cast<double>(a.size());
    const double mb = std::accumulate(b.begin(), b.end(), 0.0) / static_cast<double>(b.size());
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - ma) * (b[i] - mb);
        aa += (a[i] - ma) * (a[i] - ma);
        bb += (b[i] - mb) * (b[i] - mb);
    }
    return ab / std::sqrt(aa * bb);
}

// One station calling `calls` times with 2 s between its calls, as a pile-up's caller
// does; the level in dB of each call's first and second half.
struct CallLevels {
    std::vector<double> first_half, second_half, whole;
};

void add_calls(CallLevels& levels, std::uint64_t seed, std::uint64_t key, int calls) {
    BandMix mix(clean_band(seed));
    StationVoice v;
    v.level_db = -20;  // under the AGC's threshold even at the fading's peaks
    v.wpm = 25;
    v.fading_key = key;
    for (int k = 0; k < calls; ++k) {
        mix.add_station(v, u"TTTTTT");
        std::vector<std::int16_t> call;
        while (mix.take_finished().empty()) {
            std::vector<std::int16_t> more(64);
            mix.render(more.data(), more.size());
            call.insert(call.end(), more.begin(), more.end());
        }
        const std::size_t half = call.size() / 2;
        levels.first_half.push_back(db(rms(call, 0, half)));
        levels.second_half.push_back(db(rms(call, half)));
        levels.whole.push_back(db(rms(call)));
        std::vector<std::int16_t> pause(2 * rate);
        mix.render(pause.data(), pause.size());
    }
}

TEST(BandStations, AStationsFadingRunsOnFromOneCallToTheNext) {
    struct Case {
        std::uint64_t key;
        double min_joined, max_joined;  // end of one call against the start of the next
        double min_whole, max_whole;    // one call's level against the next one's
    };
    // Without a key each call fades afresh: no more alike than any two calls.
    for (Case c : {Case{9, 0.5, 1.0, 0.25, 1.0}, Case{0, -0.25, 0.25, -0.25, 0.25}}) {
        std::vector<double> ends, starts, whole_a, whole_b;
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            CallLevels l;
            add_calls(l, seed, c.key, 10);
            for (std::size_t k = 0; k + 1 < l.whole.size(); ++k) {
                ends.push_back(l.second_half[k]);
                starts.push_back(l.first_half[k + 1]);
                whole_a.push_back(l.whole[k]);
                whole_b.push_back(l.whole[k + 1]);
            }
        }
        const double joined = correlation(ends, starts), whole = correlation(whole_a, whole_b);
        std::printf("key %llu: correlation %.2f across the pause, %.2f call to call\n",
                    static_cast<unsigned long long>(c.key), joined, whole);
        EXPECT_GT(joined, c.min_joined) << c.key;
        EXPECT_LT(joined, c.max_joined) << c.key;
        EXPECT_GT(whole, c.min_whole) << c.key;
        EXPECT_LT(whole, c.max_whole) << c.key;
    }
}

// A steady station heard for 4 s: whether the band's flutter and the station's mark
// change what is heard.
std::vector<std::int16_t> steady(bool band_flutter, bool marked, std::uint64_t key,
                                 std::uint64_t seed) {
    BandConditions c = clean_band(seed);
    c.qsb = Qsb::off;
    c.flutter = band_flutter;
    BandMix mix(c);
    StationVoice v;
    v.level_db = -20;
    v.wpm = 5;
    v.flutters_with_band = marked;
    v.fading_key = key;
    mix.add_station(v, u"TT");
    std::vector<std::int16_t> out(4 * rate);
    mix.render(out.data(), out.size());
    return out;
}

TEST(BandStations, MarkedStationsFlutterWhileTheBandsFlutterIsOn) {
    for (std::uint64_t key : {0, 4}) {
        for (std::uint64_t seed = 1; seed <= 4; ++seed) {
            EXPECT_NE(steady(true, true, key, seed), steady(false, true, key, seed)) << key;
            EXPECT_EQ(steady(true, false, key, seed), steady(false, false, key, seed)) << key;
            // Fluttering: the level of the first dash's 20 ms pieces (it lasts 0.72 s)
            // swings by several dB.
            const std::vector<std::int16_t> s = steady(true, true, key, seed);
            std::vector<double> pieces;
            for (std::size_t at = rate / 10; at + rate / 50 < rate * 7 / 10; at += rate / 50)
                pieces.push_back(db(rms(s, at, at + rate / 50)));
            const auto [lo, hi] = std::minmax_element(pieces.begin(), pieces.end());
            EXPECT_GT(*hi - *lo, 3.0) << key << " seed " << seed;
        }
    }
}

// Interference heard through a 100 Hz filter: the loudest 200 ms of each minute stand
// well out of the noise in some of the runs, and never without interference.
TEST(BandStations, InterferenceComesCloseToThePitch) {
    struct Case {
        bool qrm;
        int min_runs, max_runs;
    };
    for (Case c : {Case{true, 3, 16}, Case{false, 0, 0}}) {
        int heard = 0;
        for (std::uint64_t seed = 1; seed <= 16; ++seed) {
            BandConditions b = clean_band(seed);
            b.snr_db = 20;
            b.qsb = Qsb::off;
            b.bandwidth_hz = 100;
            b.qrm = c.qrm;
            b.my_call = u"QX0DAH";
            BandMix mix(b);
            std::vector<std::int16_t> s(60 * rate);
            mix.render(s.data(), s.size());
            std::vector<double> pieces;
            for (std::size_t at = 0; at + rate / 5 <= s.size(); at += rate / 5)
                pieces.push_back(rms(s, at, at + rate / 5));
            const double loudest = *std::max_element(pieces.begin(), pieces.end());
            if (db(loudest / percentile(pieces, 0.5)) > 10) ++heard;
        }
        std::printf("interference %s: heard near the pitch in %d runs of 16\n",
                    c.qrm ? "on" : "off", heard);
        EXPECT_GE(heard, c.min_runs) << c.qrm;
        EXPECT_LE(heard, c.max_runs) << c.qrm;
    }
}

}  // namespace
