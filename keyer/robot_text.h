#pragma once
#include <string_view>

// The robot text window as the core sees it: it shows what the keyer is sending.
class RobotText {
public:
    virtual ~RobotText() = default;
    virtual void append_robot_text(std::u16string_view text) = 0;
    virtual void clear_robot_text() = 0;
};
