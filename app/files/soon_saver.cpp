/*
 * Holds a save back behind a single-shot timer, whose running state is the only record that a
 * write is waiting.
 */
#include "app/files/soon_saver.h"

#include <QTimer>

SoonSaver::SoonSaver(std::function<bool(QString* error)> write, QObject* parent)
    : QObject(parent), save_(std::move(write)), timer_(new QTimer(this)) {
    timer_->setSingleShot(true);
    timer_->setInterval(delay_ms);
    connect(timer_, &QTimer::timeout, this, [this] { save(); });
}

void SoonSaver::changed() {
    // Starting a running timer restarts it: changes at 0 and 300 ms give one write, at 800 ms.
    timer_->start();
}

bool SoonSaver::pending() const {
    return timer_->isActive();
}

bool SoonSaver::save_now() {
    if (!timer_->isActive()) return true;
    timer_->stop();
    return save();
}

bool SoonSaver::save() {
    QString error;
    if (save_(&error)) return true;
    if (on_error) on_error(error);
    return false;
}
