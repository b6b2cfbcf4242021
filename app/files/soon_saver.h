#pragma once
// Settings written soon after each change, not only when the program closes, so that
// no ending of the program (a crash, a kill, a power cut) loses what the user set. A
// burst of changes (a call typed letter by letter, a spin box held down) is one write,
// half a second after the last of them.
#include <QObject>
#include <QString>
#include <functional>

class QTimer;

class SoonSaver : public QObject {
    Q_OBJECT

  public:
    static constexpr int delay_ms = 500;
    // `write` writes the settings whole and says why not when it could not.
    SoonSaver(std::function<bool(QString* error)> write, QObject* parent);

    // Something kept has changed: a write follows after the delay.
    void changed();
    // The write that is waiting, now (at close); true when none waits or it succeeded.
    bool save_now();
    bool pending() const;

    // Told of each failed write (the close's own save reports it to the user).
    std::function<void(const QString& error)> on_error;

  private:
    bool save();

    std::function<bool(QString* error)> save_;
    QTimer* timer_ = nullptr;
};
