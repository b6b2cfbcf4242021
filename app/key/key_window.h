#pragma once
// The Key window: where the key comes from (the keyboard's keys, or a serial port's
// modem lines), the keyer's mode and the sidetone's pitch and volume. Each change is
// applied and kept at once. Non-modal.
#include <QDialog>

#include "key/key_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSlider;
class QSpinBox;
class KeyParts;

class KeyWindow : public QDialog {
    Q_OBJECT

  public:
    explicit KeyWindow(KeyParts& parts, QWidget* parent = nullptr);

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void show_settings();
    void changed();
    void show_notice(const QString& notice);
    static QString key_name(const key::KeyboardKey& k);

    KeyParts& parts_;
    QComboBox* source_ = nullptr;
    QPushButton* dit_key_ = nullptr;
    QPushButton* dah_key_ = nullptr;
    QComboBox* port_ = nullptr;
    QComboBox* dit_line_ = nullptr;
    QComboBox* dah_line_ = nullptr;
    QCheckBox* straight_ = nullptr;
    QCheckBox* pileup_ = nullptr;
    QComboBox* mode_ = nullptr;
    QSpinBox* pitch_ = nullptr;
    QSlider* volume_ = nullptr;
    QLabel* notice_ = nullptr;
    // The key button waiting for a key press, or null.
    QPushButton* learning_ = nullptr;
    bool showing_ = false;
};
