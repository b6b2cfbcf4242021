// The contest group of the main window: tuning, the QSO engine's tick, the
// contest types with their county lists, and the operator's keys.
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "contest/draw_station_call.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "app/window/contest_parts.h"
#include "app/window/newmorse.h"

namespace {

// Where the window cancels Space and Enter, a box that takes text still gets the
// character: only the controls that act on the key (buttons, boxes) are held back.
bool takes_text(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w) ||
           qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

int key_code(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Space:
            return 32;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 13;
        default:
            return -1;
    }
}

}  // namespace

void TCWFM::connect_contest() {
    contest_parts_ = std::make_unique<ContestParts>(
        *this, *ui_, robot_relay_, sim_, keyer(), random_, clock_, &draw_station_call,
        [this] { TuneClick(); }, [this] { click_from_code(ui_->Tune); });
    keyer().text_played_out = [this] { contest_parts_->engine.station_finished(); };

    connect(ui_->Tune, &QAbstractButton::clicked, this, [this] { TuneClick(); });
    connect(ui_->Button4, &QAbstractButton::clicked, this, [this] { Button4Click(); });
    connect(ui_->Button5, &QAbstractButton::clicked, this, [this] { Button5Click(); });
    connect(ui_->Button7, &QAbstractButton::clicked, this, [this] { Button7Click(); });
    connect(ui_->Button8, &QAbstractButton::clicked, this, [this] { Button8Click(); });
    // The menu's F2, F3 and F4 are wired by the shell with the rest of the menu.
    on_radio_group_click(ui_->RadioGroup1, this, [this] { RadioGroup1Click(); });
}

ContestParts& TCWFM::contest_parts() const {
    return *contest_parts_;
}

void TCWFM::TuneClick() {
    if (takeover_ && takeover_->takes_over()) {
        takeover_->tune();
        return;
    }
    if (contest_parts_) contest_parts_->tuning.tune();
}

void TCWFM::Timer1Timer() {
    if (takeover_ && takeover_->running()) return;
    if (contest_parts_) contest_parts_->engine.tick();
}

void TCWFM::RadioGroup1Click() {
    contest_parts_->counties.contest_type_chosen(radio_group_index(ui_->RadioGroup1));
}

void TCWFM::Button4Click() {
    contest_parts_->counties.load(CountyFile::kTxCounties);
}
void TCWFM::Button5Click() {
    contest_parts_->counties.load(CountyFile::kCaCounties);
}
void TCWFM::Button7Click() {
    contest_parts_->counties.load(CountyFile::kTxCountyStates);
}
void TCWFM::Button8Click() {
    contest_parts_->counties.load(CountyFile::kCaCountyStates);
}

void TCWFM::uneastation1Click() {
    contest_parts_->entry.tune_shortcut();
}
void TCWFM::Quiryastation1Click() {
    contest_parts_->entry.query_station();
}
void TCWFM::ClearEntry1Click() {
    contest_parts_->entry.clear_entry();
}

bool TCWFM::window_key_press(QKeyEvent* event) {
    QWidget* focus = QApplication::focusWidget();
    const int code = key_code(event);
    if (form_key_down_cancelled(code, ui_->CheckBox2->isChecked()) && !takes_text(focus))
        return true;
    if (focus != ui_->edReply) return false;
    if (code == 13 && takeover_ && takeover_->running()) {
        // In a pile-up Enter sends what is typed, a part or a wrong call on purpose.
        takeover_->enter();
        return true;
    }
    // The entry's own key press: a blank asks for a repeat, Enter is dropped.
    const QString typed = event->text();
    char16_t c = code == 13 ? u'\r' : typed.size() == 1 ? typed.at(0).unicode() : 0;
    if (c == 0) return false;
    const char16_t replaced = entry_key_press(c);
    if (replaced == c) return false;
    if (replaced != 0) ui_->edReply->insert(QString(QChar(replaced)));
    return true;
}
