/*
 * Bounds a blocking wait for events with a 50 ms single-shot timer, restarted before each wait,
 * whose timeout is itself an event.
 */
#include "app/bridge/qt_event_pump.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

QtEventPump::QtEventPump() {
    wake_.setSingleShot(true);
    wake_.setInterval(50);
}

void QtEventPump::process_events() {
    wake_.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
}

void QtEventPump::post(std::function<void()> task) {
    QMetaObject::invokeMethod(&context_, std::move(task), Qt::QueuedConnection);
}
