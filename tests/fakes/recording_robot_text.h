#pragma once
// Holds the robot text as the window would show it.
#include "keyer/robot_text.h"
#include "keyer/text.h"

class RecordingRobotText final : public RobotText {
public:
    void append_robot_text(std::u16string_view text) override { shown += text; }
    void clear_robot_text() override {
        shown.clear();
        ++clears;
    }
    Text shown;
    int clears = 0;
};
