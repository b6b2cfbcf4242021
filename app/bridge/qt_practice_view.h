#pragma once
// The practice core's view of the main window, over its widgets.
#include "app/bridge/qt_controls_view.h"
#include "practice/practice_view.h"

class QtPracticeView final : public PracticeView, public QtControlsView {
  public:
    QtPracticeView(Ui::TCWFM& ui, RobotText& robot) : QtControlsView(ui, robot) {}

    Text practice_text() const override;
    void show_random_qso_text(const Text& text) override;
};
