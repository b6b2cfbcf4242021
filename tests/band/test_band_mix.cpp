// The band's sound judged on what it renders: a noise floor that keeps its loudness
// across bandwidths, a loud station through the AGC without clipping, the static's
// bursts, the operator's sidetone over a muted band, stations that send their text
// once and say so, and one seed that repeats every sample.
#include <gtest/gtest.h>

#include "band/band_mix.h"
#include "band_signals.h"

namespace {

constexpr std::size_t rate = 8000;

BandConditions quiet_band() {
    BandConditions c;
    c.snr_db = 15;
    c.qsb = Qsb::off;
    c.flutter = false;
    c.qrn_level = 0;
    c.qrm = false;
    c.level_spread_db = 0;
    c.pitch_hz = 700;
    c.seed = 3;
    return c;
}

std::vector<std::int16_t> render(BandMix& mix, std::size_t n) {
    std::vector<std::int16_t> out(n);
    mix.render(out.data(), n);
    return out;
}

TEST(BandMix, NoiseFloorKeepsItsLoudnessAcrossBandwidths) {
    double first = 0;
    for (int bw = 100; bw <= 600; bw += 50) {
        BandConditions c = quiet_band();
        c.bandwidth_hz = bw;
        BandMix mix(c);
        const double level = rms(render(mix, 20 * rate), rate);
        if (bw == 100) first = level;
        EXPECT_GT(level, 100.0) << bw;
        EXPECT_NEAR(db(level / first), 0.0, 1.0) << "bandwidth " << bw;
    }
}

TEST(BandMix, NoiseFloorFollowsTheSnr) {
    // Relative to a station in the middle of the spread: 10 dB more SNR, 10 dB less noise
    // under the same AGC threshold (set by the station, not the noise, at these SNRs).
    BandConditions c = quiet_band();
    c.snr_db = 20;
    BandMix a(c);
    c.snr_db = 30;
    BandMix b(c);
    EXPECT_NEAR(db(rms(render(a, 10 * rate), rate) / rms(render(b, 10 * rate), rate)), 10.0, 0.5);
}

TEST(BandMix, LoudStationPumpsTheNoiseDownAndNeverClips) {
    BandConditions c = quiet_band();
    c.snr_db = 10;
    BandMix mix(c);
    mix.set_volume(1.0);
    const std::vector<std::int16_t> before = render(mix, 3 * rate);
    StationVoice loud;
    loud.level_db = 30;
    loud.wpm = 20;
    mix.add_station(loud, u"TTTTT");  // dashes, with a dot's gap of noise between them
    const std::vector<std::int16_t> during = render(mix, 4 * rate);
    std::int16_t peak = 0;
    for (std::int16_t s : during)
        peak = std::max<std::int16_t>(peak, static_cast<std::int16_t>(std::abs(s)));
    EXPECT_LT(peak, 32767);
    EXPECT_GT(peak, 20000);  // the station comes out at the AGC's level
    // "T" is 3 dots on, then 3 dots of gap (1 after the element, 2 closing): measure
    // the middle of each gap.
    const std::size_t dot = 9600 / 20, period = 6 * dot;
    double gap_power = 0;
    std::size_t gap_samples = 0;
    for (std::size_t t = Agc::look_ahead; t + period <= 5 * period; t += period)
        for (std::size_t i = t + 3 * dot + dot / 2; i < t + 6 * dot - dot / 2; ++i) {
            gap_power += static_cast<double>(during[i]) * during[i];
            ++gap_samples;
        }
    const double gap_noise = std::sqrt(gap_power / static_cast<double>(gap_samples));
    EXPECT_LT(db(gap_noise / rms(before, rate)), -12.0);
}

TEST(BandMix, OneSeedRepeatsEverySample) {
    const auto run = [](std::uint64_t seed) {
        BandConditions c = quiet_band();
        c.qsb = Qsb::fast;
        c.flutter = true;
        c.qrn_level = 3;
        c.qrm = true;
        c.level_spread_db = 20;
        c.seed = seed;
        c.my_call = u"QX0DAH";
        BandMix mix(c);
        std::vector<std::int16_t> out = render(mix, 2 * rate);
        StationVoice v;
        v.pitch_offset_hz = 40;
        v.flutter_hz = 12;
        mix.add_station(v, u"CQ TEST DL1ABC");
        std::vector<std::int16_t> tone(400, 3000);
        mix.add_tuned(tone.data(), tone.size());
        const std::vector<std::int16_t> more = render(mix, 30 * rate);
        out.insert(out.end(), more.begin(), more.end());
        return out;
    };
    const auto a = run(11);
    EXPECT_EQ(a, run(11));
    EXPECT_NE(a, run(12));
}

TEST(BandMix, AStationSendsItsTextOnceAndIsReportedDone) {
    BandConditions c = quiet_band();
    c.snr_db = 60;
    BandMix mix(c);
    StationVoice v;
    v.wpm = 40;  // dot 240 samples; "E" is a dot, its gap and a 2-dot close: 960 samples
    const auto id = mix.add_station(v, u"e");
    render(mix, 959);
    EXPECT_TRUE(mix.take_finished().empty());
    render(mix, 2);
    EXPECT_EQ(mix.take_finished(), std::vector<BandMix::StationId>{id});
    EXPECT_EQ(mix.stations_on_air(), 0u);

    const auto gone = mix.add_station(v, u"TEST");
    render(mix, 100);
    mix.remove_station(gone);
    render(mix, 8 * rate);
    EXPECT_TRUE(mix.take_finished().empty());
}

TEST(BandMix, SidetoneIsHeardAsItIsOverAMutedBand) {
    BandConditions c = quiet_band();
    c.snr_db = 0;  // loud noise, to show that it is gone
    BandMix mix(c);
    mix.set_volume(1.0);
    const std::vector<std::int16_t> noise = render(mix, rate);
    std::vector<std::int16_t> side(4000);
    for (std::size_t i = 0; i < side.size(); ++i)
        side[i] = static_cast<std::int16_t>(i % 7 * 1000 - 3000);
    mix.add_sidetone(side.data(), side.size());
    const std::vector<std::int16_t> during = render(mix, side.size());
    for (std::size_t i = 16; i < side.size(); ++i) ASSERT_EQ(during[i], side[i]) << i;
    // The band comes back shortly after.
    const std::vector<std::int16_t> after = render(mix, rate);
    EXPECT_NEAR(db(rms(after, rate / 4) / rms(noise)), 0.0, 1.5);
}

TEST(BandMix, TheTunedStationIsHeardAtItsLevelWhateverTheKeyersLoudness) {
    // Characters of two loudnesses, the same station: the band hears them alike.
    BandConditions c = quiet_band();
    c.snr_db = 60;
    BandMix mix(c);
    mix.set_volume(0.5);
    std::vector<std::int16_t> quiet(8000), loud(8000);
    for (std::size_t i = 0; i < quiet.size(); ++i) {
        const double s = std::sin(2 * 3.141592653589793 * 700 * static_cast<double>(i) / 8000);
        quiet[i] = static_cast<std::int16_t>(2000 * s);
        loud[i] = static_cast<std::int16_t>(20000 * s);
    }
    mix.add_tuned(quiet.data(), quiet.size());
    mix.add_tuned(loud.data(), loud.size());
    const std::vector<std::int16_t> out = render(mix, 16000);
    EXPECT_NEAR(db(rms(out, 2000, 7000) / rms(out, 10000, 15000)), 0.0, 0.3);
    EXPECT_EQ(mix.tuned().joins().joins, 1);
    EXPECT_EQ(mix.tuned().joins().late, 0);
}

}  // namespace
