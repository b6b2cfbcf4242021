/*
 * Passes each call straight to its widget and keeps no copy, so a reader gets what the box holds
 * at that moment; clearing the robot text goes to the RobotText given at construction.
 */
#include "app/bridge/qt_controls_view.h"

#include "keyer/robot_text.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"

Text QtControlsView::call_box_text() const {
    return to_text(ui_.edUrCall->text());
}

bool QtControlsView::mode_box_enabled() const {
    return ui_.cbMode->isEnabled();
}

void QtControlsView::set_mode_box_enabled(bool enabled) {
    ui_.cbMode->setEnabled(enabled);
}

int QtControlsView::mode_box_index() const {
    return ui_.cbMode->currentIndex();
}

int QtControlsView::speed_setting() const {
    return ui_.seSpeed->value();
}

int QtControlsView::pitch_setting() const {
    return ui_.sePitch->value();
}

void QtControlsView::clear_robot_text() {
    robot_.clear_robot_text();
}
