// The receiver's AGC judged on the band's rendered sound: a station loud enough to
// bring the gain down is heard without clicks, and a weak station after a loud one
// comes back within the AGC's hang and a few tens of milliseconds.
#include <gtest/gtest.h>

#include "band/band_mix.h"
#include "band/receiver.h"
#include "band_signals.h"

namespace {

constexpr std::size_t rate = 8000;

BandConditions clean_band() {
    BandConditions c;
    c.snr_db = 60;  // noise far below anything measured here
    c.qsb = Qsb::off;
    c.level_spread_db = 0;
    c.pitch_hz = 700;
    c.bandwidth_hz = 500;
    c.seed = 5;
    return c;
}

// A station alone in the band, from silence to silence.
std::vector<std::int16_t> keyed(double level_db, int wpm, std::u16string_view text) {
    BandMix mix(clean_band());
    mix.set_volume(0.5);
    StationVoice v;
    v.level_db = level_db;
    v.wpm = wpm;
    v.qsb = false;
    std::vector<std::int16_t> out(rate / 4);
    mix.render(out.data(), out.size());
    mix.add_station(v, text);
    while (mix.take_finished().empty()) {
        std::vector<std::int16_t> more(256);
        mix.render(more.data(), more.size());
        out.insert(out.end(), more.begin(), more.end());
    }
    std::vector<std::int16_t> tail(rate / 2);
    mix.render(tail.data(), tail.size());
    out.insert(out.end(), tail.begin(), tail.end());
    return out;
}

// The filter leaves nothing of a 700 Hz station at 1.8 to 3.8 kHz; what is there, the
// AGC put there by moving its gain too fast. Measured on the station heard with the
// AGC idle (10 dB under its threshold) and with it bringing the station down by 10
// to 30 dB, at speeds whose elements start 40 to 100 times a second.
TEST(Agc, ALoudStationIsHeardWithoutClicks) {
    struct Case {
        double level_db;
        int wpm;
    };
    for (Case c : {Case{-16, 25}, Case{4, 25}, Case{24, 25}, Case{24, 45}, Case{14, 12}}) {
        const std::vector<std::int16_t> s = keyed(c.level_db, c.wpm, u"TEST 5NN");
        EXPECT_LT(band_share_db(s, 1800, 3800), -60)
            << "level " << c.level_db << " dB, " << c.wpm << " wpm";
    }
}

TEST(Agc, AWeakStationAfterALoudOneIsHeardSoon) {
    BandMix mix(clean_band());
    mix.set_volume(0.5);
    StationVoice loud;
    loud.level_db = 30;
    loud.wpm = 30;
    loud.qsb = false;
    mix.add_station(loud, u"E");  // one dot, 40 ms, then the character's gap
    std::vector<std::int16_t> out;
    while (mix.take_finished().empty()) {
        std::vector<std::int16_t> more(64);
        mix.render(more.data(), more.size());
        out.insert(out.end(), more.begin(), more.end());
    }
    const std::size_t dot_end = rate * 40 / 1000;
    StationVoice weak = loud;
    weak.level_db = -12;  // under the AGC's threshold: heard at full gain once it has recovered
    weak.wpm = 5;         // a 720 ms dash
    const std::size_t weak_from = out.size();
    mix.add_station(weak, u"T");
    std::vector<std::int16_t> dash(rate * 72 / 100);
    mix.render(dash.data(), dash.size());
    // Its level at the end of the dash, and when it first came within 1 dB of it, in
    // 10 ms steps from the loud dot's end.
    const double settled = rms(dash, dash.size() - rate / 5);
    std::size_t back = dash.size();
    for (std::size_t at = 0; at + rate / 100 <= dash.size(); at += rate / 100)
        if (db(rms(dash, at, at + rate / 100) / settled) > -1) {
            back = at;
            break;
        }
    const double seconds = static_cast<double>(weak_from + back - dot_end) / rate;
    EXPECT_LT(seconds, Agc::hang_seconds + 0.1);
    // And it was held down meanwhile: the hang is there.
    EXPECT_GT(seconds, Agc::hang_seconds * 0.8);
}

// Each AGC choice on a loud signal (ten times the threshold) and a weak one after it
// (a tenth of it): fast and slow hold the loud one at the threshold, then hold their
// gain for their hang and recover at their rate until the weak one is at full gain;
// off lets both through at full gain. Measured on the gain itself: the output over
// the input, the look-ahead's delay taken into account.
TEST(Agc, EachChoiceHoldsAndRecoversAsItSays) {
    struct Case {
        AgcMode mode;
        double hang_s, db_per_s;  // 0 dB/s: no gain change at all
    } cases[] = {
        {AgcMode::fast, Agc::hang_seconds, Agc::recovery_db_per_second},
        {AgcMode::slow, Agc::slow_hang_seconds, Agc::slow_recovery_db_per_second},
        {AgcMode::off, 0, 0},
    };
    const double threshold = 0.5, loud = 10 * threshold, weak = threshold / 10;
    const std::size_t loud_n = rate / 5, weak_n = 3 * rate;
    for (const Case& c : cases) {
        SCOPED_TRACE(agc_name(c.mode));
        Agc agc;
        agc.set_mode(c.mode);
        agc.set_threshold(threshold);
        std::vector<float> x(loud_n + weak_n), envelope(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            envelope[i] = static_cast<float>(i < loud_n ? loud : weak);
            x[i] = envelope[i];  // a steady carrier's envelope as the signal
        }
        std::vector<float> out = x;
        agc.process(out.data(), envelope.data(), out.size());
        const auto gain_db = [&](std::size_t i) {  // of input sample i
            return db(out[i + Agc::look_ahead] / x[i]);
        };
        // The loud signal, once the gain has come down, sits at the threshold (off: as
        // it came).
        const double loud_gain = gain_db(loud_n - 100);
        EXPECT_NEAR(loud_gain, c.db_per_s > 0 ? db(threshold / loud) : 0.0, 0.1);
        // When the weak signal is back within 1 dB of full gain.
        std::size_t back = loud_n;
        while (back + Agc::look_ahead < x.size() && gain_db(back) < -1) ++back;
        const double seconds = static_cast<double>(back - loud_n) / rate;
        const double expected =
            c.db_per_s > 0 ? c.hang_s + (-loud_gain - 1) / c.db_per_s : 0.0;
        EXPECT_NEAR(seconds, expected, 0.02) << "expected about " << expected << " s";
    }
}

}  // namespace
