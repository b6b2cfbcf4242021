// The real program, started as the desktop starts it, is ended by the signals a
// desktop or terminal sends: it saves the settings as a close does, without any box
// (nobody may be there to answer one), and ends with 0.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "app/qt_print.h"

namespace {

// Whether the process has its own handler for every one of the signals (the
// "SigCgt" mask of /proc): before that, a signal would end it at once.
bool catches(qint64 pid, const std::initializer_list<int>& wanted) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (!line.startsWith("SigCgt:")) continue;
        bool ok = false;
        const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
        if (!ok) return false;
        for (int s : wanted)
            if (!(mask & (1ull << (s - 1)))) return false;
        return true;
    }
    return false;
}

TEST(CloseOnSignal, SavesTheSettingsAndEndsWithZero) {
    struct Case {
        const char* name;
        int signal;
    } cases[] = {{"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"SIGINT", SIGINT}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder of the program's own: a copy keeps its settings beside it.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString program = folder.filePath(QStringLiteral("dashwren"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(DW_RUN_DIR "/dashwren"), program));
        const QString settings = folder.filePath(QStringLiteral("morse.cfg"));
        {
            QFile f(settings);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // Written by hand with bare line feeds; the program writes CR LF.
            f.write("QX0DAH\n25\n650\n");
        }
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(folder.path());
        process.start(program, {});
        ASSERT_TRUE(process.waitForStarted(30000));
        QElapsedTimer waited;
        waited.start();
        while (!catches(process.processId(), {SIGTERM, SIGHUP, SIGINT}) &&
               waited.elapsed() < 60000 && process.state() == QProcess::Running)
            QThread::msleep(20);
        ASSERT_EQ(process.state(), QProcess::Running) << process.readAllStandardError().data();
        ::kill(static_cast<pid_t>(process.processId()), c.signal);
        const bool ended = process.waitForFinished(60000);
        if (!ended) process.kill();
        ASSERT_TRUE(ended) << "still running: a box waits for an answer";
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().data();
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("QX0DAH\r\n25\r\n650\r\n"));
        // Saved whole, through a file that took the old one's place: none left over.
        EXPECT_EQ(QDir(folder.path())
                      .entryList({QStringLiteral("morse.cfg*")}, QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("morse.cfg")});
    }
}

}  // namespace
