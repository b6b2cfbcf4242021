#pragma once
// The controls the contest and practice views share, over the main window's widgets:
// the call box, the mode box, the speed and pitch boxes, the robot text.
#include "contest/controls_view.h"

class RobotText;
namespace Ui {
class TCWFM;
}

class QtControlsView : public virtual ControlsView {
  public:
    QtControlsView(Ui::TCWFM& ui, RobotText& robot) : ui_(ui), robot_(robot) {}

    Text call_box_text() const override;
    bool mode_box_enabled() const override;
    void set_mode_box_enabled(bool enabled) override;
    int mode_box_index() const override;
    int speed_setting() const override;
    int pitch_setting() const override;
    void clear_robot_text() override;

  protected:
    Ui::TCWFM& ui_;
    RobotText& robot_;
};
