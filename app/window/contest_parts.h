#pragma once
// The contest objects the main window owns. Created in TCWFM::connect_contest().
#include <functional>

#include "app/bridge/qt_contest_view.h"
#include "contest/county_lists.h"
#include "contest/operator_entry.h"
#include "contest/qso_engine.h"
#include "contest/station_tuning.h"
#include "app/files/app_paths.h"

struct ContestParts {
    // tune: the Tune button's handler, which the engine calls after a sign-off.
    // click_tune: a click on the Tune button, for the F2 shortcut.
    ContestParts(ContestWindow& window, Ui::TCWFM& ui, RobotText& robot, SimulatorState& sim,
                 Keyer& keyer, RandomSource& random, const Clock& clock, CallDrawer draw_call,
                 std::function<void()> tune, std::function<void()> click_tune)
        : view(window, ui, robot),
          tuning(sim, keyer, view, random, clock, std::move(draw_call)),
          engine(sim, keyer, view, random, clock, std::move(tune)),
          counties(sim, view, data_folders()),
          entry(view, std::move(click_tune)) {}

    QtContestView view;
    StationTuning tuning;
    QsoEngine engine;
    CountyLists counties;
    OperatorEntry entry;
};
