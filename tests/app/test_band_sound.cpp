// A Run contact made through the real window with the band on, the sound going to
// SDL's disk driver: the capture holds the band's noise from end to end, and the tuned
// station's keying stands out of it at the station's pitch; the contact is logged as
// without the band.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <cmath>
#include <memory>

#include "app/captured_window.h"
#include "app/band/band_parts.h"
#include "app/files/settings_file.h"
#include "ui_newmorse.h"
#include "app/window/keyer_parts.h"
#include "app/window/newmorse.h"

namespace {

// Power of the tone at `hz` in a frame of samples (Goertzel).
double tone_power(const std::int16_t* x, std::size_t n, double hz) {
    const double k = 2 * std::cos(2 * 3.141592653589793 * hz / 8000);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double s0 = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(n * n);
}

TEST(BandSound, RunContactIsHeardAsTheTunedStationInTheNoise) {
    CapturedWindow captured(QStringLiteral("band.raw"));
    ASSERT_TRUE(captured.valid());
    set_settings_folder(captured.folder());
    {
        QFile cfg(band_settings_path());
        ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
        cfg.write("band=on\nsnr=15\nqsb=slow\nqrn=1\nbandwidth=500\nrit=0\nseed=7\n");
    }
    double pitch = 0;
    QString line;
    {
        TCWFM& w = captured.open();
        std::unique_ptr<BandParts> band = attach_band(w);
        ASSERT_TRUE(band->in_sound_path());
        Ui::TCWFM& ui = *w.form();
        ui.seSpeed->setValue(40);
        w.TuneClick();
        pitch = static_cast<double>(w.keyer_state().f);
        const SimulatorState& sim = w.simulator_state();
        // The operator copies the call once the station has sent it, then its serial.
        ASSERT_TRUE(captured.tick_until([&] {
            if (sim.qso_state == 3 && sim.wait_ticks != 0 && ui.edReply->text().isEmpty())
                ui.edReply->setText(QString::fromStdU16String(sim.station_call));
            if (sim.qso_state == 4 && ui.edReply->text().isEmpty())
                ui.edReply->setText(QString::fromStdU16String(sim.serial_no));
            return ui.lbLog->count() > 0;
        }));
        ASSERT_EQ(ui.lbLog->count(), 1);
        line = ui.lbLog->item(0)->text();
        EXPECT_TRUE(line.contains(QString::fromStdU16String(sim.station_call)));
        EXPECT_TRUE(captured.let_the_keyer_finish());  // the sign-off
        // The capture is complete once the keyer's device is closed; only then may the
        // band go (setting the keyer back to the card would start the capture afresh).
        w.keyer_parts().keyer.close_audio();
        band.reset();
        captured.close();
    }
    set_settings_folder(run_settings_folder());

    const std::vector<std::int16_t> s = captured.capture();
    ASSERT_GT(s.size(), 8000u * 3) << captured.path().toStdString();
    std::size_t first = 0;
    while (first < s.size() && s[first] == 0) ++first;
    // 20 ms frames from the first sound on: the noise is in every one, and the
    // station's keying lifts the tone at its pitch well above the frames without it.
    constexpr std::size_t frame = 160;
    std::vector<double> tone;
    int silent_frames = 0;
    for (std::size_t i = first; i + frame <= s.size() - 2000; i += frame) {
        bool any = false;
        for (std::size_t k = i; k < i + frame; ++k) any = any || s[k] != 0;
        if (!any) ++silent_frames;
        tone.push_back(tone_power(s.data() + i, frame, pitch));
    }
    EXPECT_EQ(silent_frames, 0);
    std::vector<double> sorted = tone;
    std::sort(sorted.begin(), sorted.end());
    const double floor = sorted[sorted.size() / 5];
    const auto keyed =
        std::count_if(tone.begin(), tone.end(), [&](double p) { return p > 10 * floor; });
    // The call, the answer with its exchange and the sign-off: dozens of elements.
    EXPECT_GT(keyed, 30) << line.toStdString();
}

}  // namespace
