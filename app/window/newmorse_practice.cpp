// The practice group of the main window: the practice panel's buttons and the
// operating modes. The settings file and the effects have files of their own
// (newmorse_settings.cpp, newmorse_effects.cpp).
#include <QComboBox>
#include <QFileDialog>
#include <QMessageBox>

#include "ui_newmorse.h"
#include "app/widgets/message_boxes.h"
#include "app/widgets/radio_group.h"
#include "app/window/keyer_parts.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"
#include "app/window/practice_text_file.h"

namespace {

const QString kDemoNotice = QStringLiteral(
    "To switch to code practice while in  DEMO mode you must first exit DEMO mode (Change "
    "button and select RUN); then wait for the CW buffer to exhaust itself.  Then select Code "
    "Practice again.");

}  // namespace

void TCWFM::connect_practice() {
    practice_parts_ = std::make_unique<PracticeParts>(*ui_, robot_relay_, sim_, keyer(), random_);
    // The effects play as a second voice beside the keyer, through its device.
    practice_parts_->effects.attach(&keyer_parts_->device);
    connect_effect_buttons(*this, *ui_);

    connect(ui_->BitBtn1, &QAbstractButton::clicked, this, [this] { BitBtn1Click(); });
    connect(ui_->BitBtn2, &QAbstractButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ui_->BitBtn3, &QAbstractButton::clicked, this, [this] { BitBtn3Click(); });
    connect(ui_->BitBtn4, &QAbstractButton::clicked, this, [this] { BitBtn4Click(); });
    connect(ui_->CheckBox3, &QAbstractButton::toggled, this, [this] { CheckBox3Click(); });
    // A choice in the list, even of the item already shown: choosing "Code Practice"
    // again is how the practice panel is switched off.
    connect(ui_->cbMode, &QComboBox::activated, this, [this] { cbModeChange(); });
    connect(ui_->Button17, &QAbstractButton::clicked, this, [this] { Button17Click(); });
    // Only a change of state runs the practice switch's handler.
    connect(ui_->CheckBox2, &QAbstractButton::toggled, this, [this] { CheckBox2Click(); });
    connect(ui_->Button2, &QAbstractButton::clicked, this, [this] { Button2Click(); });
}

PracticeParts& TCWFM::practice_parts() const {
    return *practice_parts_;
}

void TCWFM::BitBtn1Click() {
    practice_parts_->sender.stop();
}

void TCWFM::BitBtn2Click() {
    QFileDialog& dialog = open_text_file_dialog();
    if (dialog.exec() != QDialog::Accepted) return;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty()) return;
    load_practice_text(ui_->Memo2, files.first(), this);
}

void TCWFM::BitBtn3Click() {
    practice_parts_->sender.send();
}

void TCWFM::BitBtn4Click() {
    practice_parts_->sender.send_random_qso();
}

void TCWFM::CheckBox3Click() {
    ui_->Memo3->setVisible(ui_->CheckBox3->isChecked());
}

void TCWFM::cbModeChange() {
    robot_relay_.clear_robot_text();
    switch (ui_->cbMode->currentIndex()) {
        case kModeRun:
        case kModeSnp:
            ui_->CheckBox2->setChecked(false);
            break;
        case kModeDemo:
            ui_->CheckBox2->setChecked(false);
            // Demo starts at once: tuning latches the mode and the engine carries on.
            click_from_code(ui_->BitBtn5);
            break;
        case kModePractice:
            ui_->CheckBox2->setChecked(!ui_->CheckBox2->isChecked());
            break;
        default:
            break;
    }
}

void TCWFM::Button17Click() {
    ui_->cbMode->setEnabled(true);
}

void TCWFM::CheckBox2Click() {
    if (ui_->cbMode->currentIndex() == kModeDemo) {
        show_box(this, QMessageBox::NoIcon, QStringLiteral("Dashwren"), kDemoNotice);
        return;
    }
    const QString practice_panel = QStringLiteral(" Code Practice ");
    if (ui_->CheckBox2->isChecked()) {
        ui_->Panel1->show();
        ui_->Panel1->raise();
        // The contest's name comes back when practice is left.
        if (panel_text(2) != practice_panel) contest_panel_text_ = panel_text(2);
        set_panel_text(2, practice_panel);
        ui_->cbMode->setEnabled(true);
        ui_->Button17->setEnabled(true);
        ui_->BitBtn2->show();
        ui_->Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        ui_->BitBtn5->hide();
        ui_->RadioButton6->show();
        ui_->RadioButton7->show();
        // These lie above the panel.
        ui_->BitBtn2->raise();
        ui_->RadioButton6->raise();
        ui_->RadioButton7->raise();
    } else {
        ui_->Panel1->hide();
        click_from_code(ui_->BitBtn1);
        // Back in the contest, its panel names it again (a blank panel told the
        // operator nothing); a contest chosen meanwhile has put its own name there.
        if (panel_text(2) == practice_panel)
            set_panel_text(2, contest_panel_text_.isEmpty() ? QStringLiteral(" ")
                                                            : contest_panel_text_);
        ui_->cbMode->setEnabled(true);
        ui_->Button17->setEnabled(true);
        ui_->BitBtn2->hide();
        ui_->Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        ui_->BitBtn5->show();
        ui_->RadioButton6->hide();
        ui_->RadioButton7->hide();
    }
}
