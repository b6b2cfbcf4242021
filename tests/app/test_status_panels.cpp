// Every text the status bar's panels can show is read whole at the window's size:
// the longest ones, with counts and rates of six digits, included. A panel that is
// too narrow for its text at the window's font size shows it smaller, never cut.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>

#include "app/history/history_store.h"

#include "window_fixture.h"

#include <sys/stat.h>

namespace window_test {
namespace {

// The progress panel after a contact, as the engine writes it.
QString progress(const char* count, const char* rate, const char* remaining) {
    return QStringLiteral("%1 contacts. Rate: %2 contacts / hr. Time remaining: %3 mins.")
        .arg(QLatin1String(count), QLatin1String(rate), QLatin1String(remaining));
}

TEST_F(MainWindowTest, EveryPanelTextIsShownWhole) {
    struct Case {
        int panel;
        QString text;
    } cases[] = {
        {0, QStringLiteral(" To START: Use F2 key or click Tune button ")},
        {0, progress("2", "164", "60")},
        {0, progress("999999", "999999", "60")},
        {0, progress("999999", "999999", "-999")},
        {0, progress("888888", "888888", "-888")},
        {0, progress("1", "0", "0")},
        {1, QStringLiteral("  Hints OFF")},
        {1, QStringLiteral("  Hints ON")},
        {2, QStringLiteral("International Contest")},
        {2, QStringLiteral(" International Contest ")},
        {2, QStringLiteral(" Texas QSO Party ")},
        {2, QStringLiteral(" California QSO Party ")},
        {2, QStringLiteral(" Texas QSO Party (in TX)")},
        {2, QStringLiteral(" California QSO Party (in CA)")},
        {2, QStringLiteral(" Code Practice ")},
        {2, QStringLiteral(" ")},
    };
    const auto panels =
        w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        w->set_panel_text(c.panel, c.text);
        pump(5);
        QLabel* panel = panels[c.panel];
        EXPECT_EQ(panel->text(), c.text);
        // What the label needs for the whole text (frame, margin, indent and the text
        // in the font it has) fits in what it has, and the panel lies inside the bar.
        EXPECT_LE(panel->minimumSizeHint().width(), panel->width());
        EXPECT_LE(panel->fontMetrics().height(), panel->contentsRect().height());
        EXPECT_LE(panel->geometry().right(), w->statusBar()->width());
        // Small, but still of a size to be read.
        EXPECT_GE(panel->font().pixelSize(), 8);
        EXPECT_LE(panel->font().pixelSize(), w->font().pixelSize());
    }
    // A short text goes back to the window's own size.
    w->set_panel_text(0, progress("2", "164", "59"));
    w->set_panel_text(0, QStringLiteral(" To START: Use F2 key or click Tune button "));
    EXPECT_EQ(panels[0]->font().pixelSize(), w->font().pixelSize());
}

// The history's notices in brief, as the store words them for a file where the
// history usually lives: whole in the hints panel, the file named; the whole notice,
// with the reason, is in the panel's tip.
TEST_F(MainWindowTest, HistoryNoticesFitTheHintsPanel) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QByteArray old_home = qgetenv("HOME");
    qputenv("HOME", QFile::encodeName(home.path()));
    const QString folder = home.filePath(QStringLiteral(".local/share/Dashwren"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/history.sqlite");
    QStringList notices;
    {
        HistoryStore first(path);
        HistoryStore second(path);  // in use by the first
        notices << second.brief_notice();
    }
    {
        QFile damaged(path);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray("SQLite format 3").append(4096, 'x'));
        damaged.close();
        HistoryStore store(path);
        notices << store.brief_notice();
    }
    {
        QFile blocker(folder + QStringLiteral("/taken"));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
        HistoryStore store(folder + QStringLiteral("/taken/history.sqlite"));
        notices << store.brief_notice();
        EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(folder)));
    }
    {
        // One that may not be written is shown, and said so in brief as well.
        const QString kept = folder + QStringLiteral("/kept.sqlite");
        { HistoryStore made(kept); }
        ASSERT_EQ(::chmod(QFile::encodeName(kept).constData(), 0444), 0);
        HistoryStore store(kept);
        EXPECT_TRUE(store.read_only()) << store.notice().toStdString();
        notices << store.brief_notice();
    }
    qputenv("HOME", old_home);
    const auto panels =
        w->statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(panels.size(), 3);
    QLabel* panel = panels[1];
    for (const QString& notice : notices) {
        SCOPED_TRACE(notice.toStdString());
        EXPECT_TRUE(
            notice.contains(QDir::toNativeSeparators(QStringLiteral("~/.local/share/Dashwren/"))));
        w->set_panel_text(1, QStringLiteral("  ") + notice);
        pump(5);
        EXPECT_EQ(panel->text(), QStringLiteral("  ") + notice);
        EXPECT_LE(panel->minimumSizeHint().width(), panel->width());
        EXPECT_GE(panel->font().pixelSize(), 8);
    }
}

}  // namespace
}  // namespace window_test
