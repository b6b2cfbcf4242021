#pragma once
// The practice objects the main window owns. Created in TCWFM::connect_practice().
#include <chrono>
#include <thread>

#include "app/bridge/qt_practice_view.h"
#include "app/effects/radio_effects.h"
#include "app/files/app_paths.h"
#include "app/files/settings_file.h"
#include "practice/practice_sender.h"

class TCWFM;

struct PracticeParts {
    PracticeParts(Ui::TCWFM& ui, RobotText& robot, SimulatorState& sim, Keyer& keyer,
                  RandomSource& random)
        : view(ui, robot),
          sender(sim, keyer, view, random,
                 [](int ms) {
                     // The composer's short waits between draws.
                     std::this_thread::sleep_for(std::chrono::milliseconds(ms));
                 }),
          effects(data_folders()) {}

    QtPracticeView view;
    PracticeSender sender;
    RadioEffects effects;
    // The settings file as read at start-up: which of its lines were there.
    SettingsLines settings;
};

// Wires the effect buttons to their handlers.
void connect_effect_buttons(TCWFM& window, Ui::TCWFM& ui);
