#pragma once
// The live band added to the main window from outside: Tools > "Band Conditions..."
// (Ctrl+B), the Band window, the keys that move the filter and the RIT, the band's
// settings file beside morse.cfg, and the switch that puts the band between the
// keyer and the sound card while it is on. With the band off nothing of it is in the
// sound path. In Code Practice the keyer goes straight to the card: practice keeps
// its own effects.
//
// Made after the main window and gone before it (the keyer's switch is set back to
// the card on the way out).
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "band/band.h"
#include "band/band_settings.h"
#include "app/band/band_window.h"
#include "keyer/text.h"

class QAction;
class QShortcut;
class QTimer;
class TCWFM;
struct KeyerParts;

class BandParts : public QObject {
    Q_OBJECT

  public:
    // `settings_path`: the band's settings file, read now and written on each change.
    BandParts(TCWFM& window, const QString& settings_path);
    ~BandParts() override;

    QAction* action() const { return action_; }
    BandWindow* open_window();
    BandWindow* window() const { return window_; }
    const BandSettings& settings() const { return settings_; }
    // The keyer is going through the band now.
    bool in_sound_path() const;
    // While another part lends the keyer for a clean sound of its own (the drills),
    // the band steps out of the sound path; it comes back when that part is done.
    void set_stepped_aside(bool aside);
    // The band heard now, or null. Its one owner is this: it is made when the band is
    // switched into the sound path and destroyed when it leaves it (band off, Code
    // Practice, a drill). Whoever keeps something made on it (a keyer on its sidetone
    // device, stations it carries) lets go of it at band_going().
    Band* band() const { return band_.get(); }
    // The conditions as the history keeps them with a session; empty with the band off.
    Text conditions_text() const;

  Q_SIGNALS:
    // The band is about to be destroyed: its stream is stopped already (nothing of it
    // runs on another thread any more), and it is still whole until the slots return.
    void band_going();

  private:
    // Takes the band out of the sound path and destroys it, telling its users first.
    void drop_band();
    void apply(BandSettings s);
    void update_route();
    BandConditions conditions_with_window() const;
    void step_bandwidth(int direction);
    void step_rit(int direction);
    void save();

    TCWFM& main_;
    KeyerParts& keyer_;
    QString path_;
    BandSettings settings_;
    std::unique_ptr<Band> band_;
    QPointer<BandWindow> window_;
    QAction* action_ = nullptr;
    std::vector<QShortcut*> keys_;
    QTimer* retry_ = nullptr;
    Text last_call_;
    bool stepped_aside_ = false;
    QString file_notice_;
};

// The band of the running program, its settings beside the settings file.
std::unique_ptr<BandParts> attach_band(TCWFM& window);
// Where that is: band.cfg in the folder of morse.cfg.
QString band_settings_path();
