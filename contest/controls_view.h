#pragma once
// The controls of the main window that the contest and practice sending both read
// and write: one port, which each of their views extends. The window implements it
// once over its widgets; tests use a plain fake.
#include "keyer/text.h"

class ControlsView {
  public:
    virtual ~ControlsView() = default;

    // The operator's call as the call box shows it now.
    virtual Text call_box_text() const = 0;

    // The mode box cbMode, which doubles as the lock of the latched mode.
    virtual bool mode_box_enabled() const = 0;
    virtual void set_mode_box_enabled(bool enabled) = 0;
    virtual int mode_box_index() const = 0;

    // The speed (words per minute) and pitch (hertz) settings of the spin boxes.
    virtual int speed_setting() const = 0;
    virtual int pitch_setting() const = 0;

    virtual void clear_robot_text() = 0;
};
