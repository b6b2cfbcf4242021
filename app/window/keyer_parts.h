#pragma once
// The keyer objects the main window owns. Created in TCWFM::connect_keyer_controls(),
// before the contest and practice parts, which use the keyer; destroyed after them.
#include <QMessageBox>
#include <QPointer>

#include "band/sound_switch.h"
#include "app/bridge/qt_event_pump.h"
#include "keyer/keyer.h"
#include "keyer/sdl_wave_out.h"

struct KeyerParts {
    KeyerParts(RandomSource& random, RobotText& robot) : keyer(sound, random, pump, robot) {}

    SdlWaveOut device;  // also plays the background loop of the radio-condition effects
    // The keyer's way to the device: straight there unless the live band is on.
    SoundSwitch sound{device};
    QtEventPump pump;
    Keyer keyer;
    // The notice that the sound device was lost, while it is on screen.
    QPointer<QMessageBox> lost_notice;
};
