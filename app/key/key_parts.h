#pragma once
// The operator's key in the window: its settings (key.cfg beside the settings file),
// the sidetone stream, the keyboard keys or the serial port it comes from, and the
// marks it sends, handed to whoever keys (the sending drill, the pile-up).
//
// Keying is on while at least one user holds it (hold_keying). Meanwhile:
//   - the chosen keys of the keyboard are the key's contacts, taken before any widget
//     or shortcut sees them; a held key's auto-repeat never reaches the keyer;
//   - with the serial port as the source its lines are read too; a port that fails
//     is named in a notice, and the keyboard still keys;
//   - the program losing the focus lets every contact go, so nothing is left sounding.
// Made after the main window, gone before it.
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "key/key_settings.h"
#include "key/sdl_sidetone.h"
#include "key/serial_key.h"

class QAction;
class QKeyEvent;
class QTimer;
class QWidget;
class KeyWindow;

class KeyParts : public QObject {
    Q_OBJECT

  public:
    // `settings_path`: key.cfg, read now and written on each change. `tools_menu` and
    // `window` get "Key..." when given.
    KeyParts(const QString& settings_path, QWidget* window = nullptr);
    ~KeyParts() override;

    const key::KeySettings& settings() const { return settings_; }
    void apply(const key::KeySettings& s);
    QAction* action() const { return action_; }
    KeyWindow* open_window();

    // Keying on while held; the count of holders is kept.
    void hold_keying(bool hold);
    bool keying() const { return holds_ > 0; }
    void set_wpm(int wpm);
    key::SidetoneEngine& engine() { return sidetone_.engine(); }
    // The sidetone sounds (false: keying goes on in silence, see notice()).
    bool audible() const { return sidetone_.audible(); }
    // What went wrong last (the file, the port, the sound), empty when nothing did.
    const QString& notice() const { return notice_; }

    // Lets every contact go now (also what losing the focus does).
    void release_all();

    // Turns a key event into a contact when it is one of the key's keys; true when it
    // was (it is then the key's alone).
    bool take_key_event(QKeyEvent* event);

  signals:
    // Every few milliseconds while keying: the marks heard since the last time, in
    // order, and the sample time the sidetone has reached.
    void keyed(const std::vector<key::Mark>& marks, qint64 now);
    void notice_changed(const QString& notice);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void configure_engine();
    void start_sources();
    void stop_sources();
    void poll();
    void save();
    void set_notice(const QString& notice);

    QString path_;
    key::KeySettings settings_;
    key::SdlSidetone sidetone_;
    std::unique_ptr<key::SerialKey> serial_;
    QTimer* poll_ = nullptr;
    int holds_ = 0;
    QString notice_;
    QAction* action_ = nullptr;
    QWidget* main_ = nullptr;
    QPointer<KeyWindow> window_;
};

// key.cfg in the folder of morse.cfg.
QString key_settings_path();
