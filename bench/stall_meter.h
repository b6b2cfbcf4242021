#pragma once
// What the benches of the window's stalls share: a meter of the longest time the
// main thread did not get back to its event loop, and a closer of message boxes.
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QString>
#include <QTimer>
#include <algorithm>

// The longest gap between ticks of a 1 ms timer on the main thread.
class StallMeter {
  public:
    StallMeter() {
        timer_.setInterval(1);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            const qint64 now = clock_.nsecsElapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
        });
        clock_.start();
        timer_.start();
    }
    void reset() {
        last_ = clock_.nsecsElapsed();
        worst_ = 0;
    }
    double worst_ms() const {
        const qint64 still = clock_.nsecsElapsed() - last_;  // a stall not yet ended
        return std::max(0.0, static_cast<double>(std::max(worst_, still)) / 1e6 - 1.0);
    }

  private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
};

// Closes any message box as soon as it shows, and remembers the last text.
class BoxCloser {
  public:
    BoxCloser() {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                    last = box->text();
                    box->done(QMessageBox::Ok);
                }
        });
        timer_.start();
    }
    QString last;

  private:
    QTimer timer_;
};
