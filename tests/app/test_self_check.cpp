// The program's own install check, run as a package's check runs it: every line says
// ok, the history's SQLite driver (a plugin that a package can lack) included.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>

#include "app/qt_print.h"

namespace {

TEST(SelfCheck, RecordsAHistoryRowAndReadsItBack) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("dummy"));
    // The settings it saves, and any history, stay in the test's own folder.
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(home.path());
    process.start(QStringLiteral(DW_RUN_DIR "/dashwren"), {QStringLiteral("--self-check")});
    ASSERT_TRUE(process.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(process.readAllStandardOutput());
    EXPECT_EQ(process.exitCode(), 0) << said;
    const QStringList history = said.split(QLatin1Char('\n')).filter(QStringLiteral("history"));
    ASSERT_EQ(history.size(), 1) << said;
    EXPECT_TRUE(history[0].startsWith(QStringLiteral("ok   history: a contact recorded in ")))
        << history[0];
    EXPECT_TRUE(history[0].endsWith(QStringLiteral("history.sqlite and read back (W5AD)")))
        << history[0];
}

}  // namespace
