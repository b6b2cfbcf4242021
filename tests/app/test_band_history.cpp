// The history keeps, with each session, whether the live band was on and its
// conditions: an older file gains the column once, and the Progress window sets the
// sessions in the band beside those without it.
#include <gtest/gtest.h>

#include <QLabel>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include "app/history_db.h"
#include "app/modal_closer.h"
#include "app/window_fixture.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "app/history/window_recording.h"

namespace {

using history_test::rows;
using window_test::pump;

// Times are in days, so contacts / 1440.0 lets a session last one minute per contact: 3 contacts
// end 3 minutes after the start. The divisor must stay a double, or the integer division would
// give 0.
SessionRecord session_at(double day, int contacts, const char16_t* band) {
    SessionRecord s;
    s.start = day;
    s.end = day + contacts / 1440.0;
    s.mode = 0;
    s.my_call = u"QX0DAH";
    s.speed = 25;
    s.pitch = 700;
    s.contacts = contacts;
    s.final_rate = 60;
    s.band = band;
    return s;
}

TEST(BandHistory, ASessionKeepsTheBandsConditionsAndAnOlderFileGainsThemOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("history.sqlite"));
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QString error;
        // Only the steps up to 1 are applied, and the row inserted below names no band, as in an
        // older file.
        ASSERT_TRUE(migrate_history(db, 1, &error)) << error.toStdString();
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call, speed,"
            " pitch, contacts, final_rate) VALUES ('2025-01-02T20:00:00.000',"
            " '2025-01-02T20:30:00.000', 'Run', 0, 0, 'QX0DAH', 22, 700, 1, 2)")));
        db.close();
    }
    // The connection may be removed only once db and q are gone, which is why they live in the
    // block above.
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    // Each pass destroys its store before the next one opens the file, so the second opening meets
    // a file that already has the column.
    for (int opening = 0; opening < 2; ++opening) {
        HistoryStore store(path);
        ASSERT_TRUE(store.recording()) << store.notice().toStdString();
        store.session_started(
            session_at(46000.5 + opening, 3, opening == 0 ? u"SNR 15 dB, QSB slow" : u""));
    }
    // Row 1 is the older session and rows 2 and 3 come from the two openings. A NULL band would
    // also read as empty text here.
    EXPECT_EQ(rows(path, QStringLiteral("SELECT id, band FROM sessions ORDER BY id")),
              (QList<QStringList>{{"1", ""}, {"2", "SNR 15 dB, QSB slow"}, {"3", ""}}));
    EXPECT_EQ(rows(path, QStringLiteral("SELECT name FROM schema_steps")),
              QList<QStringList>{{"sessions.band"}});
}

class BandProgressTest : public window_test::MainWindowTest {
  protected:
    // The history was built on the window, so it goes before the base class tears down.
    void TearDown() override {
        progress.reset();
        MainWindowTest::TearDown();
    }
    // Declared before progress so that the folder outlives the store whose file it holds.
    QTemporaryDir history_folder;
    std::unique_ptr<ProgressHistory> progress;
};

TEST_F(BandProgressTest, TheSummarySetsSessionsInTheBandBesideThoseWithout) {
    progress = std::make_unique<ProgressHistory>(
        *w, history_folder.filePath(QStringLiteral("history.sqlite")));
    HistoryStore& store = progress->store();
    // The record is a copy, and its rate replaces the 60 that session_at sets.
    const auto add = [&store](SessionRecord s, int rate) {
        s.final_rate = rate;
        store.session_started(s);
        store.session_ended(s);
    };
    add(session_at(46000.5, 10, u""), 40);
    ModalCloser boxes;
    progress->open_progress_window();
    pump(20);
    // This pointer is used again after the window is closed and reopened, so the label has to
    // survive the closing.
    auto* summary = progress->progress_window()->findChild<QLabel*>(QStringLiteral("Summary"));
    ASSERT_NE(summary, nullptr);
    // Without a session in the band the summary says nothing of it.
    EXPECT_FALSE(summary->text().contains(QStringLiteral("band"))) << summary->text().toStdString();
    progress->progress_window()->close();

    add(session_at(46001.5, 10, u"SNR 10 dB, QSB fast"), 30);
    add(session_at(46002.5, 10, u"SNR 20 dB, QSB off"), 50);
    add(session_at(46003.5, 10, u""), 60);
    progress->open_progress_window();
    pump(20);
    // In the band (30 + 50) / 2 = 40, without it (40 + 60) / 2 = 50. Ten contacts in ten minutes
    // would make 60 for every session, so the averages must come from final_rate.
    EXPECT_TRUE(summary->text().contains(
        QStringLiteral("In the live band: 2 sessions, 40 contacts/hr on average; without it: "
                       "2 sessions, 50 contacts/hr.")))
        << summary->text().toStdString();
}

}  // namespace
