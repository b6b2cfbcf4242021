/*
 * Calls go straight to the form's widgets or the robot text, with nothing cached, so a reader gets
 * what a box holds at that moment.
 */
#include "qt_practice_view.h"

#include "keyer/robot_text.h"
#include "qt_text.h"
#include "ui_newmorse.h"

Text QtPracticeView::practice_text() const {
    // The box keeps its lines apart with LF; the text sent has CR LF, as typed.
    QString text = ui_.Memo2->toPlainText();
    // Lengths change here: lines of 3 and 2 characters are 6 units with their LF but 7 in the
    // result, so an offset into one does not fit the other.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return to_text(text);
}

void QtPracticeView::show_random_qso_text(const Text& text) {
    ui_.Memo3->setPlainText(to_qstring(text));
}

Text QtPracticeView::call_box_text() const {
    return to_text(ui_.edUrCall->text());
}

bool QtPracticeView::mode_box_enabled() const {
    return ui_.cbMode->isEnabled();
}

void QtPracticeView::set_mode_box_enabled(bool enabled) {
    ui_.cbMode->setEnabled(enabled);
}

int QtPracticeView::mode_box_index() const {
    return ui_.cbMode->currentIndex();
}

int QtPracticeView::speed_setting() const {
    return ui_.seSpeed->value();
}

int QtPracticeView::pitch_setting() const {
    return ui_.sePitch->value();
}

void QtPracticeView::clear_robot_text() {
    robot_.clear_robot_text();
}
