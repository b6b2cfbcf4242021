// The real program killed outright (kill -9: no close, no signal handler) soon after
// the operator changed the call sign and a drill setting: both are in their files, the
// files are whole, and the program started again takes them up.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>

#include "app/virtual_display.h"
#include "app/window_fixture.h"
#include "drills/drill_settings.h"
#include "ui_newmorse.h"
#include "app/widgets/auric_style.h"

namespace {

using window_test::pump;

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs a command to its end; its output, or empty when it failed.
QByteArray run(const QString& program, const QStringList& args, const QString& display) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return {};
    return p.readAllStandardOutput();
}

template <class F>
bool wait_for(F done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QThread::msleep(50);
    }
    return true;
}

// The real program in `folder`, on `display`.
void start_program(QProcess& process, const QString& folder, const QString& display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folder + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), folder + QStringLiteral("/data"));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(folder);
    process.start(folder + QStringLiteral("/dashwren"), {});
}

// The X window of the program's main window (by its title), or empty.
QString main_window_id(const QString& display) {
    QString id;
    wait_for(
        [&] {
            id = QString::fromLatin1(run(QStringLiteral("xdotool"),
                                         {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                          QStringLiteral("--name"), QStringLiteral("^Dashwren - ")},
                                         display))
                     .section(QLatin1Char('\n'), 0, 0)
                     .trimmed();
            return !id.isEmpty();
        },
        60000);
    return id;
}

class SettingsAfterKill : public window_test::MainWindowTest {};

TEST_F(SettingsAfterKill, TheCallAndTheDrillSettingsSurviveKillNine) {
    if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "Xvfb and xdotool are needed (tools/setup-debian.sh test)";
    // Where a click lands on the call box, measured on this window in the program's
    // own look: the program's window is the same, fixed in size.
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString sheet_before = app->styleSheet();
    ASSERT_TRUE(apply_style(*app, QStringLiteral("Auric")));
    pump(50);
    const QPoint call_box = w->form()->edUrCall->mapTo(w.get(), w->form()->edUrCall->rect().center());
    app->setStyleSheet(sheet_before);

    window_test::VirtualDisplay display;
    ASSERT_FALSE(display.name().isEmpty()) << "no X server could be started";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(DW_RUN_DIR "/dashwren"),
                            folder.filePath(QStringLiteral("dashwren"))));
    const QString settings = folder.filePath(QStringLiteral("morse.cfg"));
    const QString drill_settings = folder.filePath(QString::fromLatin1(drill_settings_file_name));
    {
        QFile f(settings);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("QX0DAH\r\n25\r\n650\r\n");
    }

    QProcess program;
    start_program(program, folder.path(), display.name());
    ASSERT_TRUE(program.waitForStarted(30000));
    const QString window = main_window_id(display.name());
    ASSERT_FALSE(window.isEmpty()) << program.readAllStandardError().data();
    const auto xdotool = [&](const QStringList& args) {
        return !run(QStringLiteral("xdotool"), args, display.name()).isNull();
    };
    // The operator clicks into the call box and types a new call over the old one.
    xdotool({QStringLiteral("windowfocus"), window});
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window,
             QString::number(call_box.x()), QString::number(call_box.y()),
             QStringLiteral("click"), QStringLiteral("1")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+a")});
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("60"),
             QStringLiteral("K9UX")});
    // Saved soon after, with the program still running.
    const QByteArray wanted("K9UX\r\n25\r\n650\r\n");
    EXPECT_TRUE(wait_for([&] { return file_bytes(settings) == wanted; }, 30000))
        << file_bytes(settings).data();
    // The Drills window (Ctrl+D, from the log: in the call box it would delete a
    // character), its first box (the character speed) one up.
    xdotool({QStringLiteral("key"), QStringLiteral("Tab")});
    xdotool({QStringLiteral("key"), QStringLiteral("ctrl+d")});
    QString drills;
    wait_for(
        [&] {
            drills = QString::fromLatin1(run(QStringLiteral("xdotool"),
                                             {QStringLiteral("search"),
                                              QStringLiteral("--onlyvisible"),
                                              QStringLiteral("--name"), QStringLiteral("^Drills$")},
                                             display.name()))
                         .trimmed();
            return !drills.isEmpty();
        },
        30000);
    ASSERT_FALSE(drills.isEmpty());
    xdotool({QStringLiteral("windowfocus"), drills});
    QThread::msleep(300);
    xdotool({QStringLiteral("key"), QStringLiteral("Up")});
    EXPECT_TRUE(wait_for([&] { return QFile::exists(drill_settings); }, 30000));

    // Killed outright: nothing of the program's own runs any more.
    ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(30000));
    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit);
    EXPECT_EQ(file_bytes(settings), wanted);
    std::vector<std::string> problems;
    const DrillSettings kept =
        parse_drill_settings(file_bytes(drill_settings).toStdString(), &problems);
    EXPECT_TRUE(problems.empty());
    EXPECT_EQ(kept.char_wpm, 25 + 1);  // from the main window's speed, one up
    // Whole files only: no half-written copy left beside them.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("*.cfg*")}, QDir::Files | QDir::Hidden),
              (QStringList{QString::fromLatin1(drill_settings_file_name),
                           QStringLiteral("morse.cfg")}));

    // Started again, the program has the call: its own close (SIGTERM) writes the
    // call box back as it found it.
    QProcess again;
    start_program(again, folder.path(), display.name());
    ASSERT_TRUE(again.waitForStarted(30000));
    ASSERT_FALSE(main_window_id(display.name()).isEmpty());
    ::kill(static_cast<pid_t>(again.processId()), SIGTERM);
    const bool ended = again.waitForFinished(60000);
    if (!ended) again.kill();
    ASSERT_TRUE(ended);
    EXPECT_EQ(file_bytes(settings), wanted);
}

}  // namespace
