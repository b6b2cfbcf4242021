#pragma once
// What practice sending reads and writes on the main window, beyond the controls the
// contest shares (contest/controls_view.h). The window implements it over its
// widgets; tests use a plain fake.
#include "contest/controls_view.h"
#include "keyer/text.h"

class PracticeView : public virtual ControlsView {
  public:
    // The practice box Memo2 as one text; each line break is CR LF.
    virtual Text practice_text() const = 0;
    // Memo3: the last random QSO, the box's only line.
    virtual void show_random_qso_text(const Text& text) = 0;
};
