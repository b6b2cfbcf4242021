/*
 * Edits the key's settings and hands them to KeyParts, which stays their owner. The constructor
 * builds the controls, fills them through show_settings and then connects them. From there an edit
 * runs changed, which copies the current settings, lays the controls' values over them and applies
 * the result. The dit and dah keys take another path: a click on a button arms learning_, and the
 * next key press that reaches the dialog is stored for that button. The showing_ flag keeps
 * filling the controls apart from editing them.
 */
#include "app/key/key_window.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <libserialport.h>

#include "app/key/key_parts.h"

namespace {

QStringList serial_ports() {
    QStringList names;
    sp_port** ports = nullptr;
    // A failed listing gives an empty list, and a port can still be typed in. The array ends with
    // a null pointer, and the names are copied out before it is freed.
    if (sp_list_ports(&ports) == SP_OK) {
        for (sp_port** p = ports; *p; ++p) names << QString::fromLocal8Bit(sp_get_port_name(*p));
        sp_free_port_list(ports);
    }
    return names;
}

// The order of the items is a rule: changed casts the index to key::ModemLine and show_settings
// casts it back, so the items must follow that enum's values.
QComboBox* line_box(QWidget* parent, const QString& name) {
    auto* box = new QComboBox(parent);
    box->addItems({QStringLiteral("DSR"), QStringLiteral("DCD"), QStringLiteral("CTS"), QStringLiteral("RI")});
    box->setAccessibleName(name);
    return box;
}

}  // namespace

// Native code 0xffe4 puts "Right " before the key's name; a code not listed here, such as 0,
// leaves the name as it is.
QString KeyWindow::key_name(const key::KeyboardKey& k) {
    QString name = QKeySequence(k.code).toString(QKeySequence::NativeText);
    // X11's codes of the two Ctrl, Shift and Alt keys tell left from right.
    switch (k.native) {
        case 0xffe3: case 0xffe1: case 0xffe9: name = QStringLiteral("Left ") + name; break;
        case 0xffe4: case 0xffe2: case 0xffea: name = QStringLiteral("Right ") + name; break;
        default: break;
    }
    return name;
}

KeyWindow::KeyWindow(KeyParts& parts, QWidget* parent) : QDialog(parent), parts_(parts) {
    setWindowTitle(QStringLiteral("Key"));
    setObjectName(QStringLiteral("KeyWindow"));
    auto* form = new QFormLayout;
    source_ = new QComboBox(this);
    source_->addItems({QStringLiteral("Keyboard"), QStringLiteral("Serial port")});
    source_->setAccessibleName(QStringLiteral("Source"));
    form->addRow(QStringLiteral("Source"), source_);
    dit_key_ = new QPushButton(this);
    dit_key_->setAccessibleName(QStringLiteral("Dit key"));
    dit_key_->setToolTip(QStringLiteral("Click, then press the key to use for the dit paddle (or the straight key)"));
    form->addRow(QStringLiteral("Dit key"), dit_key_);
    dah_key_ = new QPushButton(this);
    dah_key_->setAccessibleName(QStringLiteral("Dah key"));
    dah_key_->setToolTip(QStringLiteral("Click, then press the key to use for the dah paddle"));
    form->addRow(QStringLiteral("Dah key"), dah_key_);
    port_ = new QComboBox(this);
    // Editable, so that a saved port that is not plugged in now still shows, and an unlisted one
    // can be typed.
    port_->setEditable(true);
    port_->addItems(serial_ports());
    port_->setAccessibleName(QStringLiteral("Port"));
    form->addRow(QStringLiteral("Port"), port_);
    dit_line_ = line_box(this, QStringLiteral("Dit line"));
    form->addRow(QStringLiteral("Dit line"), dit_line_);
    dah_line_ = line_box(this, QStringLiteral("Dah line"));
    form->addRow(QStringLiteral("Dah line"), dah_line_);
    straight_ = new QCheckBox(QStringLiteral("Straight key (the dit key or line alone)"), this);
    straight_->setAccessibleName(QStringLiteral("Straight key"));
    form->addRow(QString(), straight_);
    mode_ = new QComboBox(this);
    // In the order of key::KeyerMode's values, since the index is cast to that enum.
    mode_->addItems({QStringLiteral("Straight"), QStringLiteral("Iambic A"), QStringLiteral("Iambic B"),
                     QStringLiteral("Ultimatic")});
    mode_->setAccessibleName(QStringLiteral("Keyer mode"));
    form->addRow(QStringLiteral("Keyer mode"), mode_);
    pitch_ = new QSpinBox(this);
    // The box clamps what it is given: a stored pitch of 250 would show as 300, and the next edit
    // of any control would then store 300.
    pitch_->setRange(300, 1200);
    pitch_->setSingleStep(10);
    pitch_->setSuffix(QStringLiteral(" Hz"));
    pitch_->setAccessibleName(QStringLiteral("Sidetone pitch"));
    form->addRow(QStringLiteral("Sidetone pitch"), pitch_);
    volume_ = new QSlider(Qt::Horizontal, this);
    volume_->setRange(0, 10);
    volume_->setAccessibleName(QStringLiteral("Sidetone volume"));
    form->addRow(QStringLiteral("Sidetone volume"), volume_);
    pileup_ = new QCheckBox(QStringLiteral("Work pile-ups with the key (the band on, Callers above 1, Run)"), this);
    pileup_->setAccessibleName(QStringLiteral("Pile-ups with the key"));
    pileup_->setToolTip(QStringLiteral("The CQ, the calls and the exchanges keyed by hand go to the callers as read"));
    form->addRow(QString(), pileup_);
    notice_ = new QLabel(this);
    notice_->setWordWrap(true);
    notice_->setAccessibleName(QStringLiteral("Key notice"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(notice_);

    // Filled before the controls are connected, so that opening the window applies and saves
    // nothing.
    show_settings();
    show_notice(parts_.notice());
    connect(&parts_, &KeyParts::notice_changed, this, &KeyWindow::show_notice);
    for (QComboBox* box : {source_, dit_line_, dah_line_, mode_})
        connect(box, &QComboBox::currentIndexChanged, this, &KeyWindow::changed);
    connect(port_, &QComboBox::currentTextChanged, this, &KeyWindow::changed);
    connect(straight_, &QCheckBox::toggled, this, &KeyWindow::changed);
    connect(pileup_, &QCheckBox::toggled, this, &KeyWindow::changed);
    connect(pitch_, &QSpinBox::valueChanged, this, &KeyWindow::changed);
    connect(volume_, &QSlider::valueChanged, this, &KeyWindow::changed);
    for (QPushButton* b : {dit_key_, dah_key_}) {
        connect(b, &QPushButton::clicked, this, [this, b] {
            learning_ = b;
            b->setText(QStringLiteral("Press a key..."));
        });
    }
}

void KeyWindow::show_settings() {
    // Setting a control can emit its change signal. Without the flag, changed would run after the
    // first one and apply controls not yet filled. As s refers to KeyParts' live settings, the
    // values still to be shown would be overwritten.
    showing_ = true;
    const key::KeySettings& s = parts_.settings();
    source_->setCurrentIndex(s.source == key::KeySource::kSerial ? 1 : 0);
    dit_key_->setText(key_name(s.dit_key));
    dah_key_->setText(key_name(s.dah_key));
    port_->setCurrentText(QString::fromStdString(s.port));
    dit_line_->setCurrentIndex(static_cast<int>(s.dit_line));
    dah_line_->setCurrentIndex(static_cast<int>(s.dah_line));
    straight_->setChecked(s.straight_key);
    pileup_->setChecked(s.pileup);
    mode_->setCurrentIndex(static_cast<int>(s.mode));
    pitch_->setValue(s.pitch);
    volume_->setValue(s.volume);
    showing_ = false;
}

void KeyWindow::changed() {
    if (showing_) return;
    // Starts from a copy of the current settings, so that the dit and dah keys, which are not read
    // from the controls here, are kept.
    key::KeySettings s = parts_.settings();
    s.source = source_->currentIndex() == 1 ? key::KeySource::kSerial : key::KeySource::kKeyboard;
    s.port = port_->currentText().trimmed().toStdString();
    // A box with nothing selected has index -1, which max turns into 0, the first item.
    s.dit_line = static_cast<key::ModemLine>(std::max(0, dit_line_->currentIndex()));
    s.dah_line = static_cast<key::ModemLine>(std::max(0, dah_line_->currentIndex()));
    s.straight_key = straight_->isChecked();
    s.pileup = pileup_->isChecked();
    s.mode = static_cast<key::KeyerMode>(std::max(0, mode_->currentIndex()));
    s.pitch = pitch_->value();
    s.volume = volume_->value();
    parts_.apply(s);
}

void KeyWindow::keyPressEvent(QKeyEvent* event) {
    // When no button is waiting, keys keep their dialog meaning, such as Esc to close. A held
    // key's repeats are not learned.
    if (!learning_ || event->isAutoRepeat()) {
        QDialog::keyPressEvent(event);
        return;
    }
    key::KeySettings s = parts_.settings();
    // Both codes are stored, because the native one is what tells a left Ctrl from a right one.
    const key::KeyboardKey k{event->key(), event->nativeVirtualKey()};
    (learning_ == dit_key_ ? s.dit_key : s.dah_key) = k;
    learning_ = nullptr;
    parts_.apply(s);
    // Puts the key's name back on the button in place of the prompt.
    show_settings();
}

void KeyWindow::show_notice(const QString& notice) {
    notice_->setText(notice);
    notice_->setVisible(!notice.isEmpty());
}
