#pragma once
// The Band window (Tools > "Band Conditions..."): the band's switch and conditions,
// and the pile-up's callers and LIDs.
// Non-modal; every change is handed on at once through changed().
#include <QString>
#include <QWidget>

#include "band/band_settings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

class BandWindow : public QWidget {
    Q_OBJECT

  public:
    explicit BandWindow(QWidget* parent = nullptr);

    // Shows these settings without raising changed().
    void show_settings(const BandSettings& s);
    BandSettings settings() const;
    // A line under the controls: a damaged settings file, or what the keys do.
    void set_notice(const QString& text);

    // The window's caption and the menu item's.
    static QString caption() { return QStringLiteral("Band Conditions"); }
    // The keys of the main window that change the receiver while the band is on.
    static QString keys_text();

  signals:
    void changed();

  private:
    void emit_changed();
    // Neither end of the callers' speeds passes the other.
    void hold_speed_ends();

    QCheckBox* on_;
    QSpinBox* snr_;
    QComboBox* qsb_;
    QCheckBox* flutter_;
    QComboBox* qrn_;
    QCheckBox* qrm_;
    QSpinBox* spread_;
    QSpinBox* bandwidth_;
    QSpinBox* rit_;
    QPushButton* rit_zero_;
    QComboBox* agc_;
    QCheckBox* new_seed_;
    QLineEdit* seed_;
    QSpinBox* callers_;
    QSpinBox* lids_;
    QSpinBox* slowest_;
    QSpinBox* fastest_;
    QLineEdit* cq_;
    QCheckBox* logger_keys_;
    QLabel* notice_;
    bool showing_ = false;
    std::uint64_t seed_in_use_ = 1;
    // The CQ as last confirmed (Enter, or leaving its box): what is typed meanwhile
    // counts for nothing, and a change elsewhere does not write over it.
    QString cq_in_use_;
};
