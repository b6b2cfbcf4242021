// The settings file at start-up and at close: the call, the speed and the pitch.
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <cstdio>

#include "app/files/settings_file.h"
#include "app/files/soon_saver.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/message_boxes.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"

namespace {

// The line's first 8 characters as a whole number, or the error box for them.
std::optional<int> line_number(QWidget* parent, const Text& line) {
    const Text head = left(line, 8);
    const std::optional<int> value = whole_number(head);
    if (!value) show_error_box(parent, invalid_integer_text(to_qstring(head)));
    return value;
}

}  // namespace

void TCWFM::read_settings_into_controls() {
    const QString path = settings_location().read_from();
    const SettingsLines lines = read_settings_file(path);
    // A file that holds no text gets one box naming it, not one per line; the boxes
    // keep their defaults, and those are what the next close saves.
    if (!lines.not_text.isEmpty())
        show_error_box(this, QStringLiteral("The settings file %1 was not used: %2. The call sign, "
                                            "speed and pitch start from their defaults.")
                                 .arg(QDir::toNativeSeparators(path), lines.not_text));
    practice_parts_->settings = lines;
    sim_.my_call = lines.call.value_or(Text());
    sim_.speed_text = lines.speed.value_or(Text());
    sim_.pitch_text = lines.pitch.value_or(Text());

    ui_->edUrCall->setText(to_qstring(left(sim_.my_call, 8)));
    // A line the file does not have (no file at the first start) leaves the box at
    // its default without a word; a line that is there and is no number is reported.
    if (lines.speed)
        if (const auto speed = line_number(this, sim_.speed_text)) ui_->seSpeed->setValue(*speed);
    if (lines.pitch)
        if (const auto pitch = line_number(this, sim_.pitch_text)) ui_->sePitch->setValue(*pitch);
    // The spin boxes hold the lines' numbers already: the edits' own change handlers
    // would read the lines again, whole, and report a bad one a second time.
    const QSignalBlocker quiet_speed(ui_->Edit1);
    const QSignalBlocker quiet_pitch(ui_->Edit2);
    if (lines.speed) ui_->Edit1->setText(to_qstring(sim_.speed_text));
    if (lines.pitch) ui_->Edit2->setText(to_qstring(left(sim_.pitch_text, 8)));
}

namespace {

// The three lines as one text, to tell whether anything changed since the last write.
Text joined_lines(const Text& call, const Text& speed, const Text& pitch) {
    return call + u'\n' + speed + u'\n' + pitch;
}

}  // namespace

void TCWFM::keep_settings_soon() {
    kept_lines_ = joined_lines(to_text(ui_->edUrCall->text()), to_text(ui_->Edit1->text()),
                               to_text(ui_->Edit2->text()));
    settings_saver_ = new SoonSaver(
        [this](QString* error) {
            const Text call = to_text(ui_->edUrCall->text());
            const Text speed = to_text(ui_->Edit1->text());
            const Text pitch = to_text(ui_->Edit2->text());
            const Text lines = joined_lines(call, speed, pitch);
            if (lines == kept_lines_) return true;
            if (!save_settings(settings_location(), call, speed, pitch, error)) return false;
            kept_lines_ = lines;
            return true;
        },
        this);
    // No box while the operator types: the close's own save says what went wrong.
    settings_saver_->on_error = [](const QString& error) {
        std::fprintf(stderr, "dashwren: the settings could not be saved to %s: %s\n",
                     qPrintable(QDir::toNativeSeparators(settings_file_path())),
                     qPrintable(error));
    };
    for (QLineEdit* edit : {ui_->edUrCall, ui_->Edit1, ui_->Edit2})
        connect(edit, &QLineEdit::textChanged, settings_saver_, &SoonSaver::changed);
}

bool TCWFM::write_settings(QString* error) {
    sim_.my_call = to_text(ui_->edUrCall->text());
    sim_.speed_text = to_text(ui_->Edit1->text());
    sim_.pitch_text = to_text(ui_->Edit2->text());
    const SettingsLocation where = settings_location();
    if (!save_settings(where, sim_.my_call, sim_.speed_text, sim_.pitch_text, error)) return false;
    kept_lines_ = joined_lines(sim_.my_call, sim_.speed_text, sim_.pitch_text);
    return true;
}

void TCWFM::Button2Click() {
    const QString path = settings_location().path;
    for (;;) {
        QString error;
        if (write_settings(&error)) {
            settings_saved_ = true;
            return;
        }
        // A folder that cannot be written must not keep the operator from quitting.
        const std::unique_ptr<QMessageBox> box = make_box(
            this, QMessageBox::Critical, QStringLiteral("Error"),
            QStringLiteral("The settings could not be saved to\n%1\n\n%2")
                .arg(QDir::toNativeSeparators(path), error),
            QStringLiteral("Try again, close without saving, or cancel to keep the program open."),
            QMessageBox::Retry | QMessageBox::Discard | QMessageBox::Cancel);
        box->button(QMessageBox::Retry)->setText(QStringLiteral("Try Again"));
        box->button(QMessageBox::Discard)->setText(QStringLiteral("Close Without Saving"));
        box->setDefaultButton(QMessageBox::Cancel);
        box->setEscapeButton(QMessageBox::Cancel);
        const int choice = box->exec();
        if (choice == QMessageBox::Retry) continue;
        // Closing without saving goes on with the close; cancel keeps the window open.
        settings_saved_ = choice == QMessageBox::Discard;
        return;
    }
}
