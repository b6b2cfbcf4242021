#pragma once
// Passes the keyer's robot text on to the robot text window. The keyer is made with
// the main window, before the robot text window exists; until it is attached the
// text has nowhere to show and is dropped.
#include "keyer/robot_text.h"

class RobotTextRelay final : public RobotText {
  public:
    void attach(RobotText* target) { target_ = target; }
    void append_robot_text(std::u16string_view text) override {
        if (target_) target_->append_robot_text(text);
    }
    void clear_robot_text() override {
        if (target_) target_->clear_robot_text();
    }

  private:
    RobotText* target_ = nullptr;
};
