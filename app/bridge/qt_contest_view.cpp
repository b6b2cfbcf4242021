/*
 * Carries out the contest core's requests on the main window's widgets and answers its questions
 * from them, converting between the core's Text and QString on the way. What lies in the form is
 * reached through ui_; the status panels, the contest timer and the window itself are reached
 * through ContestWindow. The view keeps no copy of the contest's state: entry, log and choices are
 * read from the widgets at each call.
 */
#include "app/bridge/qt_contest_view.h"

#include <cmath>

#include <QButtonGroup>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>

#include "app/bridge/contest_window.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/batched_list.h"
#include "app/widgets/message_boxes.h"
#include "app/widgets/radio_group.h"

// The window is held by reference, so it must outlive the view.
QtContestView::QtContestView(ContestWindow& window, Ui::TCWFM& ui, RobotText& robot)
    : QtControlsView(ui, robot), window_(window) {}

Text QtContestView::entry_text() const {
    return to_text(ui_.edReply->text());
}

void QtContestView::set_entry_text(const Text& text) {
    ui_.edReply->setText(to_qstring(text));
}

void QtContestView::move_entry_caret_to_end() {
    ui_.edReply->deselect();
    ui_.edReply->setCursorPosition(static_cast<int>(ui_.edReply->text().size()));
}

void QtContestView::focus_entry() {
    ui_.edReply->setFocus();
}

void QtContestView::set_reply_caption(const Text& caption) {
    ui_.txReply->setText(to_qstring(caption));
}

int QtContestView::log_count() const {
    return ui_.lbLog->count();
}

void QtContestView::add_log_line(const Text& line) {
    ui_.lbLog->addItem(to_qstring(line));
}

void QtContestView::set_log_top_index(int index) {
    QListWidget& log = *ui_.lbLog;
    // item() gives null for an index outside the list, so an empty log is simply left alone. If 8
    // lines fit and 20 is asked for in a log of 30, this shows 20 to 27 and the second scroll
    // moves on to 22 to 29.
    if (QListWidgetItem* item = log.item(index))
        log.scrollToItem(item, QAbstractItemView::PositionAtTop);
    // With a taller fixed-pitch font fewer than ten lines fit; the newest contact must
    // still be in view, so the list then scrolls on until it is.
    if (QListWidgetItem* last = log.item(log.count() - 1))
        log.scrollToItem(last, QAbstractItemView::EnsureVisible);
}

void QtContestView::set_progress_text(const Text& text) {
    window_.set_panel_text(0, to_qstring(text));
}

void QtContestView::set_contest_panel_text(const Text& text) {
    window_.set_panel_text(2, to_qstring(text));
}

int QtContestView::contest_type() const {
    return radio_group_index(ui_.RadioGroup1);
}

// The core runs the set-up of the item it selects itself, so the group's own
// reaction is held back here: the set-up runs once.
void QtContestView::set_contest_type(int index) {
    // The blocker lasts until the end of this method, so the group's signals work again for the
    // user's next click.
    const QSignalBlocker quiet(radio_group_buttons(ui_.RadioGroup1));
    set_radio_group_index(ui_.RadioGroup1, index);
}

int QtContestView::pool_choice() const {
    return radio_group_index(ui_.RadioGroup2);
}

void QtContestView::set_pool_choice(int index) {
    // Signals are not held back here, unlike in set_contest_type(), so whatever listens to this
    // group hears of the change.
    set_radio_group_index(ui_.RadioGroup2, index);
}

void QtContestView::set_international_calls(bool on) {
    ui_.CheckBox1->setChecked(on);
}

void QtContestView::set_county_list(std::vector<Text> lines) {
    const auto count = static_cast<qsizetype>(lines.size());
    // The count is taken first because the lines are moved into the function below, which then
    // owns them and does not depend on this call's argument.
    fill_list_in_batches(ui_.ListBox1, count,
                         [lines = std::move(lines)](qsizetype from, qsizetype n) {
                             QStringList items;
                             items.reserve(n);
                             for (qsizetype i = from; i < from + n; ++i)
                                 items << to_qstring(lines[static_cast<std::size_t>(i)]);
                             return items;
                         });
}

bool QtContestView::practice_switch_on() const {
    return ui_.CheckBox2->isChecked();
}

// Cuts the seconds out of a time format together with the separator before them: HH:mm:ss becomes
// HH:mm, and h:mm:ss AP becomes h:mm AP. A format without seconds comes back unchanged.
QString hours_and_minutes_format(QString format) {
    // A separator, the seconds, and any fraction of them.
    static const QRegularExpression seconds(QStringLiteral("[:.]s{1,2}([.,]z{1,3})?"));
    format.remove(seconds);
    return format;
}

Text QtContestView::short_time(double t) const {
    // The fraction of the day count is the time of day.
    const double day_fraction = t - std::floor(t);
    // A day has 86400000 ms, so 2.5 gives 43200000, noon. A time within half a millisecond of
    // midnight rounds up to the full 86400000, which is no valid time of day; the remainder makes
    // it 0.
    const int msecs = static_cast<int>(std::lround(day_fraction * 86400000.0)) % 86400000;
    const QTime time = QTime::fromMSecsSinceStartOfDay(msecs < 0 ? 0 : msecs);
    // The system's locale is asked so that the time follows the user's own choice of 12 or 24
    // hours and separator.
    const QLocale system = QLocale::system();
    return to_text(
        system.toString(time, hours_and_minutes_format(system.timeFormat(QLocale::ShortFormat))));
}

void QtContestView::show_error(const Text& message) {
    show_error_box(&window_.window_widget(), to_qstring(message));
}

void QtContestView::show_info(const Text& message) {
    show_info_box(&window_.window_widget(), QStringLiteral("Information"), to_qstring(message));
}

void QtContestView::stop_timer() {
    // The timer's ticks run the contest, so no further ones come after this; stopping a timer that
    // is not running does nothing.
    window_.timer1().stop();
}

void QtContestView::close_window() {
    // close() sends the window a close event, as when the user closes it, so a handler there still
    // has its say.
    window_.window_widget().close();
}
