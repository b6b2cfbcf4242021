/*
 * Replaces Qt's message handler while a guard is held, so that a fatal message ends the program
 * with one line on stderr and status 1. Other messages wait in a list. The destructor puts the
 * former handler back and then hands it that list in order.
 */
#include "app/program/display_guard.h"

#include <unistd.h>
#include <QList>
#include <cstdio>

namespace {

QtMessageHandler previous = nullptr;

// What Qt said while the guard was held: passed on afterwards when all went well,
// since only a failed start is put in other words.
struct Kept {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<Kept>& kept() {
    static QList<Kept> messages;
    return messages;
}

void guarded(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        kept().append({type, QByteArray(context.category), text});
        return;
    }
    // Returning from a fatal message would let Qt abort, so the process ends here; _exit runs no
    // destructors, and the kept messages are dropped.
    const QByteArray line =
        no_display_line(qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY")).toLocal8Bit() + '\n';
    (void)!::write(STDERR_FILENO, line.constData(), static_cast<size_t>(line.size()));
    ::_exit(1);
}

}  // namespace

QString no_display_line(const QByteArray& display, const QByteArray& wayland_display) {
    const QString hint = QStringLiteral("; dashwren --render works without one");
    if (display.isEmpty() && wayland_display.isEmpty())
        return QStringLiteral(
                   "dashwren: no display to open the window on (DISPLAY and "
                   "WAYLAND_DISPLAY are not set)") +
               hint;
    // DISPLAY wins when both are set; WAYLAND_DISPLAY is named only when DISPLAY is empty.
    const QByteArray named = display.isEmpty() ? wayland_display : display;
    return QStringLiteral("dashwren: cannot open the window: the display \"%1\" cannot be reached")
               .arg(QString::fromLocal8Bit(named)) +
           hint;
}

DisplayGuard::DisplayGuard() {
    previous = qInstallMessageHandler(guarded);
}

DisplayGuard::~DisplayGuard() {
    // Restored before the replay, so that anything logged during it is not appended to the list
    // being walked.
    qInstallMessageHandler(previous);
    for (const Kept& m : kept()) {
        const QMessageLogContext context(nullptr, 0, nullptr, m.category.constData());
        if (previous) previous(m.type, context, m.text);
    }
    kept().clear();
}
