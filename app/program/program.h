#pragma once
// The program put together: the main window, the robot text window, the Tools menu's
// items, and the history with its recorder watching the window. main(), the
// self-check, the screenshot tool and the window tests all make it here, so that
// each runs the program as it is; one that needs less leaves a part out by name.
#include <QString>
#include <memory>

#include "app/band/band_parts.h"
#include "app/contests/contests_item.h"
#include "app/drills/drills_item.h"
#include "app/history/window_recording.h"
#include "app/pileup/pileup_parts.h"
#include "app/program/band_for_pileup.h"
#include "app/program/key_for_drills.h"
#include "app/program/key_for_pileup.h"
#include "app/window/newmorse.h"

struct ProgramParts {
    bool robot_window = true;
    // "Save Practice as Sound File..." in the Tools menu.
    bool sound_file_item = true;
    // The history file, the recorder and "Progress..." at the end of the Tools menu.
    bool history = true;
    // Where the history is kept; empty for history_file_path().
    QString history_path;
    // "Drills..." in the Tools menu, recording into the history (so only with it).
    bool drills = true;
    // "User's Guide..." at the end of the About menu.
    bool guide = true;
    // The live band and "Band Conditions..." in the Tools menu.
    bool band = true;
    // The operator's own key: "Key..." in the Tools menu and the drills' Sending page;
    // only with the drills.
    bool key = true;
    // Pile-ups in the band (its Callers setting), F5 and F6, and "Log Check..." in the
    // Tools menu; only with the band.
    bool pileup = true;
    // The pile-up's time: null for the window's own clock; a test's, to move by hand.
    const Clock* pileup_clock = nullptr;
    // "Contests..." in the Tools menu: contest definitions for Run, S&P and Demo.
    bool contests = true;
};

struct Program {
    std::unique_ptr<TCWFM> window;
    // A tool window of the main window, which owns it; hidden until asked for.
    TcwstreamFm* robot_window = nullptr;
    // Declared after the window, so that it goes first: it ends the session in
    // progress while the window is whole.
    std::unique_ptr<ProgressHistory> history;
    // Declared after the history, so that it goes before it: it sets the keyer back to
    // the sound card while the window is whole.
    std::unique_ptr<BandParts> band;
    // After the band, so that they go first: the pile-up sends into the band and tells
    // the history's recorder of its contacts.
    std::unique_ptr<BandForPileup> pileup_band;
    std::unique_ptr<PileupParts> pileup;
    // Before the drills, whose Sending page keys with it.
    std::unique_ptr<KeyParts> key;
    // After the key and the pile-up, so that it goes before both: it keys the pile-up.
    std::unique_ptr<KeyForPileup> key_pileup;
    // Last, so that it goes first: it gives the keyer back and records into the
    // history's store, both still whole.
    std::unique_ptr<DrillsItem> drills;
    // Gives the window's engine its own exchange back before the window goes.
    std::unique_ptr<ContestsItem> contests;
};

// Creating the main window runs FormCreate; the caller shows it.
Program assemble_program(const ProgramParts& parts = {});
