#pragma once
// What practice sending reads and writes on the main window. The window implements
// it over its widgets; tests use a plain fake.
#include "keyer/text.h"

class PracticeView {
  public:
    virtual ~PracticeView() = default;

    // The practice box Memo2 as one text; each line break is CR LF.
    virtual Text practice_text() const = 0;
    // Memo3: the last random QSO, the box's only line.
    virtual void show_random_qso_text(const Text& text) = 0;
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
