// The keyer group of the main window: code speed, pitch, character spacing and
// volume, the keyer's start-up and the sound device.
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>

#include "app/files/settings_file.h"
#include "keyer/mmErrMsg.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/message_boxes.h"
#include "app/window/keyer_parts.h"
#include "app/window/newmorse.h"

namespace {

// The hidden spin box takes the whole number the visible edit shows; its range holds
// the value at the nearer bound. A text that is not a whole number is refused with
// the standard message and the spin box keeps its value. The rule is the settings
// file's, so a box never takes a text that would be refused at the next start.
void feed_spin_box(QWidget* parent, const QLineEdit* edit, QSpinBox* spin) {
    const QString text = edit->text();
    const std::optional<int> value = whole_number(to_text(text));
    if (!value) {
        show_error_box(parent, invalid_integer_text(text));
        return;
    }
    spin->setValue(*value);  // runs the spin box's change handler when the value moves
}

}  // namespace

Keyer& TCWFM::keyer() {
    return keyer_parts_->keyer;
}
const Keyer& TCWFM::keyer_state() const {
    return keyer_parts_->keyer;
}

void TCWFM::connect_keyer_controls() {
    keyer_parts_ = std::make_unique<KeyerParts>(random_, robot_relay_);
    connect(ui_->Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });
    connect(ui_->Edit2, &QLineEdit::textChanged, this, [this] { Edit2Change(); });
    connect(ui_->seSpeed, &QSpinBox::valueChanged, this, [this] { seSpeedChange(); });
    connect(ui_->sePitch, &QSpinBox::valueChanged, this, [this] { sePitchChange(); });
    connect(ui_->cbSpacing, &QComboBox::currentIndexChanged, this, [this] { cbSpacingChange(); });
    connect(ui_->tbVolume, &QSlider::valueChanged, this, [this] { tbVolumeChange(); });
}

void TCWFM::Edit1Change() {
    feed_spin_box(this, ui_->Edit1, ui_->seSpeed);
}

void TCWFM::seSpeedChange() {
    keyer().dot_samples = Keyer::dot_samples_at(ui_->seSpeed->value());
}

void TCWFM::Edit2Change() {
    feed_spin_box(this, ui_->Edit2, ui_->sePitch);
}

void TCWFM::sePitchChange() {
    // Only the phase step changes; the table keeps its loudness.
    keyer().f = ui_->sePitch->value();
}

void TCWFM::cbSpacingChange() {
    keyer().spacing_dots = Keyer::spacing_dots_for(ui_->cbSpacing->currentIndex());
}

void TCWFM::tbVolumeChange() {
    keyer().volume_position = ui_->tbVolume->value();
    keyer().build_sine_table();
}

void TCWFM::start_keyer() {
    keyer().volume_position = ui_->tbVolume->value();
    keyer().init_keyer();
    random_.reseed_from_clock();
    seSpeedChange();
    cbSpacingChange();
    sePitchChange();
    tbVolumeChange();
}

void TCWFM::open_keyer_audio() {
    // Reported on the sound layer's own thread; acted on here, on the window's.
    keyer_parts_->device.on_device_change([this](bool present) {
        keyer_parts_->pump.post([this, present] { sound_device_changed(present); });
    });
    const std::uint16_t code = keyer().open_audio();
    if (code == 0) return;
    // The program goes on without sound; tuning a station would only wait in silence.
    ui_->Tune->setEnabled(false);
    // The audio layer's own words say what to mend (a missing folder, a busy card),
    // so they stand in the box itself, under the standard two lines.
    const std::string why = keyer_parts_->device.last_error();
    show_box(this, QMessageBox::Warning, QStringLiteral("Warning"),
             QStringLiteral("Error opening waveform audio!\r\n") +
                 QString::fromLatin1(wave_error_text(code).data(),
                                     static_cast<qsizetype>(wave_error_text(code).size())),
             why.empty() ? QString() : QStringLiteral("Reason: ") + QString::fromStdString(why));
}

void TCWFM::sound_device_changed(bool present) {
    QPointer<QMessageBox>& notice = keyer_parts_->lost_notice;
    if (present) {
        // Sound is back: the notice has nothing more to say.
        if (notice) notice->close();
        return;
    }
    // The keyer goes on, counting what it sends as played, so the operator is told
    // once, without a box that stops the contest.
    if (notice) return;
    notice = show_notice_box(this, QStringLiteral("Warning"),
                             QStringLiteral("The sound device was lost.\r\n"
                                            "The program goes on without sound and plays again "
                                            "once a sound device is back."));
}
