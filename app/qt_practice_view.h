/*
 * Gives code that knows only PracticeView the window's settings and text as plain values, with the
 * calls forwarded to the form and the robot text.
 */
#pragma once
// The practice core's view of the main window, over its widgets.
#include "practice/practice_view.h"

class RobotText;
namespace Ui {
class TCWFM;
}

class QtPracticeView final : public PracticeView {
  public:
    QtPracticeView(Ui::TCWFM& ui, RobotText& robot) : ui_(ui), robot_(robot) {}

    Text practice_text() const override;
    void show_random_qso_text(const Text& text) override;
    Text call_box_text() const override;
    bool mode_box_enabled() const override;
    void set_mode_box_enabled(bool enabled) override;
    int mode_box_index() const override;
    int speed_setting() const override;
    int pitch_setting() const override;
    void clear_robot_text() override;

  private:
    // Held by reference and not owned, so both must outlive this view.
    Ui::TCWFM& ui_;
    RobotText& robot_;
};
