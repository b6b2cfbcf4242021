// An X server of a test's own (Xvfb), for tests that run the whole program on a real
// display and drive it with xdotool.
//
// -noreset: by default an X server resets when its last client leaves, and a client
// that connects during the reset is dropped. A probe such as `xdotool
// getdisplaygeometry`, or a program killed on purpose, is such a last client, so the
// program started next would now and then find no display, more often under load.
#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QThread>

namespace window_test {

class VirtualDisplay {
  public:
    // The first display from `first` on that is free and answers.
    explicit VirtualDisplay(int first = 90) {
        for (int n = first; n < first + 50; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)))
                continue;
            server_.start(QStringLiteral("Xvfb"),
                          {QStringLiteral(":%1").arg(n), QStringLiteral("-screen"),
                           QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                           QStringLiteral("-noreset")});
            if (!server_.waitForStarted(10000)) return;
            const QString display = QStringLiteral(":%1").arg(n);
            if (answers_while_running(display)) {
                name_ = display;
                return;
            }
            server_.kill();  // that display was taken meanwhile
            server_.waitForFinished(5000);
        }
    }
    ~VirtualDisplay() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(10000)) {
            server_.kill();
            server_.waitForFinished(10000);
        }
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when no server could be started.
    const QString& name() const { return name_; }

  private:
    // True once a client gets through to our own server, false when it ended first
    // (another server holds that display) or after a minute.
    bool answers_while_running(const QString& display) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < 60000) {
            if (server_.state() != QProcess::Running) return false;
            QProcess probe;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("DISPLAY"), display);
            probe.setProcessEnvironment(env);
            probe.start(QStringLiteral("xdotool"), {QStringLiteral("getdisplaygeometry")});
            if (probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit &&
                probe.exitCode() == 0)
                return server_.state() == QProcess::Running;
            QThread::msleep(50);
        }
        return false;
    }

    QProcess server_;
    QString name_;
};

}  // namespace window_test
