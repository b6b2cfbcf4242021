// The band goes away under a running pile-up, in the whole program as main() puts it
// together, in each of the ways an operator makes it go: Band on unticked, Code
// Practice ticked, a drill started. The pile-up lets go of what it made on the band
// before the band is destroyed, ends, and runs again in the band that comes back.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>
#include <functional>

#include "app/practice_window_fixture.h"
#include "app/window_fixture.h"
#include "app/band/band_window.h"
#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "app/pileup/pileup_parts.h"
#include "ui_newmorse.h"

namespace {

using practice_test::pump_until;

// Generous: the machine may be loaded; nothing here measures time.
constexpr int kWaitMs = 30000;

struct Way {
    const char* what;
    std::function<void(Program&)> take_band_away;
    std::function<void(Program&)> give_it_back;
};

QCheckBox* band_on_box(Program& p) {
    return p.band->open_window()->findChild<QCheckBox*>(QStringLiteral("cbBandOn"));
}

QPushButton* drills_button(Program& p, const char* name) {
    return p.drills->open_drills_window()->findChild<QPushButton*>(QLatin1String(name));
}

// A caller of the pile-up is on the air now.
bool a_caller_sends(const PileupEngine& engine) {
    const double t = engine.now_seconds();
    for (const PileupCaller& c : engine.callers())
        if (c.sending_until > t) return true;
    return false;
}

TEST(PileupInTheProgram, TheBandGoingAwayUnderAPileUpEndsItAndItRunsAgainAfter) {
    const Way ways[] = {
        {"Band on unticked", [](Program& p) { band_on_box(p)->setChecked(false); },
         [](Program& p) { band_on_box(p)->setChecked(true); }},
        {"Code Practice ticked", [](Program& p) { p.window->form()->CheckBox2->setChecked(true); },
         [](Program& p) { p.window->form()->CheckBox2->setChecked(false); }},
        {"a Koch lesson started", [](Program& p) { drills_button(p, "StartKoch")->click(); },
         [](Program& p) { drills_button(p, "StopDrill")->click(); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.what);
        window_test::WholeProgram program;
        Program& p = *program;
        p.window->show();
        BandWindow* band_window = p.band->open_window();
        band_window->findChild<QCheckBox*>(QStringLiteral("cbBandOn"))->setChecked(true);
        band_window->findChild<QSpinBox*>(QStringLiteral("seBandCallers"))->setValue(4);
        band_window->close();
        ASSERT_TRUE(pump_until([&] { return p.band->in_sound_path(); }, kWaitMs));

        // Twice: the second pile-up plays in the band made again.
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round);
            p.window->form()->Tune->click();
            ASSERT_TRUE(p.pileup->running());
            ASSERT_TRUE(pump_until([&] { return a_caller_sends(p.pileup->engine()); }, kWaitMs));

            way.take_band_away(p);
            EXPECT_TRUE(pump_until([&] { return !p.band->in_sound_path(); }, kWaitMs));
            EXPECT_TRUE(pump_until([&] { return !p.pileup->running(); }, kWaitMs));
            EXPECT_EQ(p.band->band(), nullptr);
            // Keys of the pile-up with no band under it do nothing harmful.
            p.pileup->enter();
            p.pileup->ask_again();

            way.give_it_back(p);
            ASSERT_TRUE(pump_until([&] { return p.band->in_sound_path(); }, kWaitMs));
        }
        // The program closes with the pile-up running in the band.
        p.window->form()->Tune->click();
        ASSERT_TRUE(pump_until([&] { return a_caller_sends(p.pileup->engine()); }, kWaitMs));
    }
}

}  // namespace
