// The history file: what goes in comes back, an old file is brought forward, and a
// locked, unreadable or damaged file, or a kill, never costs what was committed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>

#include <sys/stat.h>

#include <QSqlError>
#include <QSqlQuery>

#include "app/disk_full.h"
#include "app/history_db.h"
#include "app/qt_print.h"
#include "app/read_only_folder.h"
#include "app/run_settings_folder.h"
#include "app/files/settings_file.h"
#include "app/history/drill_queries.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"

namespace {

using history_test::rows;

// Mode 1 reads back as "S&P" in the sessions table. The end starts out equal to the start, so a
// test that wants a length moves it on as contacts come in. callers is left at its default, which
// makes this a one-station session.
SessionRecord a_session() {
    SessionRecord s;
    s.start = s.end = 46000.5;  // 2025-12-09 12:00 local
    s.mode = 1;
    s.contest_type = 2;
    s.call_pool = 3;
    s.my_call = u"QX0DAH";
    s.speed = 25;
    s.pitch = 650;
    s.spacing = 1;
    return s;
}

// The number n also sets the minute and the count of call queries, so rows of different contacts
// can be told apart. The wrong entry comes with n == 1 alone: a run of contacts 1 to 4 should
// leave exactly one row in wrong_entries.
ContactRecord a_contact(int n) {
    ContactRecord c;
    c.number = n;
    c.logged = 46000.5 + n / 1440.0;  // n minutes in
    c.call = n == 1 ? u"W5AD" : u"K6XX";
    c.exchange = u"599 042";
    c.station_wpm = 24;
    c.seconds_to_log = 7.5;
    c.call_queries = n;
    c.exchange_queries = 0;
    if (n == 1) c.wrong_entries = {{EntryPart::kCall, u"W5AB", u"W5AD"}};
    return c;
}

// Declared ahead because the damage test below compares files with it before its definition is
// reached.
QByteArray checksum(const QString& path);

// Each test gets a fresh folder that is removed with the fixture. The path names a file that does
// not exist until a store or a hand-made connection creates it.
class HistoryStoreTest : public ::testing::Test {
  protected:
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("history.sqlite")); }
};

TEST_F(HistoryStoreTest, RoundTrip) {
    {
        // The store keeps other connections out while it lives, so it is closed at the end of this
        // block before rows() reads the file by its path.
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        EXPECT_TRUE(store.notice().isEmpty());
        SessionRecord s = a_session();
        store.session_started(s);
        // The session record travels with every contact and carries the running totals. After the
        // second contact its end is 12:02 with two contacts, and that is what the sessions row
        // must show.
        for (int n = 1; n <= 2; ++n) {
            s.contacts = n;
            s.end = a_contact(n).logged;
            s.final_rate = 60;
            store.contact_logged(s, a_contact(n));
        }
        s.end_reason = SessionEnd::kClosed;
        store.session_ended(s);
        // 46001.25 is 06:00 on 2025-12-10, and 30 / 86400.0 of a day is half a minute, hence an
        // end of 06:00:30.
        store.practice_recorded(
            {46001.25, 46001.25 + 30 / 86400.0, PracticeKind::kRandomQso, 120, 18});
    }
    // A file made from nothing is stamped with the current schema version, so the next open has no
    // migration to do.
    EXPECT_EQ(rows(path(), QStringLiteral("PRAGMA user_version")),
              QList<QStringList>{{QString::number(HistoryStore::kSchemaVersion)}});
    // SQLite keeps write-ahead mode in the file itself, so a later connection still sees what the
    // store chose.
    EXPECT_EQ(rows(path(), QStringLiteral("PRAGMA journal_mode")), QList<QStringList>{{"wal"}});
    // Mode and end reason are stored as words, while contest type, call pool and spacing stay
    // numbers. A change to either form would make rows already on disk disagree with new ones.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT started, ended, mode, contest_type, call_pool,"
                                          " my_call, speed, pitch, spacing, contacts, final_rate,"
                                          " end_reason FROM sessions")),
              (QList<QStringList>{{"2025-12-09T12:00:00.000", "2025-12-09T12:02:00.000", "S&P", "2",
                                   "3", "QX0DAH", "25", "650", "1", "2", "60", "closed"}}));
    // session_seconds is not a field the test fills: it follows from the time logged less the
    // session's start, so one minute in gives 60 and two give 120.
    EXPECT_EQ(
        rows(path(), QStringLiteral("SELECT number, logged, session_seconds, call, exchange,"
                                    " station_wpm, seconds_to_log, call_queries,"
                                    " exchange_queries FROM contacts ORDER BY id")),
        (QList<QStringList>{
            {"1", "2025-12-09T12:01:00.000", "60", "W5AD", "599 042", "24", "7.5", "1", "0"},
            {"2", "2025-12-09T12:02:00.000", "120", "K6XX", "599 042", "24", "7.5", "2", "0"}}));
    // Joining on contact_id shows that the wrong entry hangs on the first contact. The second has
    // none and drops out of the join.
    EXPECT_EQ(
        rows(path(), QStringLiteral("SELECT c.number, w.part, w.typed, w.sent FROM"
                                    " wrong_entries w JOIN contacts c ON c.id = w.contact_id")),
        (QList<QStringList>{{"1", "call", "W5AB", "W5AD"}}));
    EXPECT_EQ(rows(path(),
                   QStringLiteral("SELECT started, ended, kind, characters, speed FROM practice")),
              (QList<QStringList>{{"2025-12-10T06:00:00.000", "2025-12-10T06:00:30.000",
                                   "Random QSO", "120", "18"}}));
}

// Times are kept as the clock showed them, in any zone: the tests run again with TZ
// set to zones whose offset has changed since 1899 (a summer date among them). The day
// counts are made here from the calendar, not as the program makes them.
TEST(HistoryTime, ReadsAsTheClockShowedInAnyZone) {
    using namespace std::chrono;
    // Counts days from 1899-12-30 by calendar arithmetic and adds the time of day as a fraction,
    // with no time zone involved. Noon on 2026-07-01 comes to 46204.5.
    const auto day_count = [](year_month_day date, int h, int m, double s) {
        const double days = (sys_days(date) - sys_days(1899y / December / 30)).count();
        return days + (h * 3600 + m * 60 + s) / 86400.0;
    };
    // The two 02:30 times are the hard ones: in much of Europe that time is skipped on 2026-03-29
    // and comes twice on 2025-10-26. A conversion by way of UTC could shift them by an hour. The
    // last case checks that half a second is kept and does not round over into the new year.
    struct Case {
        DateTime t;
        const char* text;
    } cases[] = {
        {day_count(2026y / July / 1, 12, 0, 0), "2026-07-01T12:00:00.000"},
        {day_count(2026y / January / 15, 12, 0, 0), "2026-01-15T12:00:00.000"},
        {day_count(2026y / March / 29, 2, 30, 0), "2026-03-29T02:30:00.000"},
        {day_count(2025y / October / 26, 2, 30, 0), "2025-10-26T02:30:00.000"},
        {day_count(1999y / December / 31, 23, 59, 59.5), "1999-12-31T23:59:59.500"},
    };
    // Read for the failure message alone. getenv gives null when TZ is not set, and null must not
    // be streamed, hence the fallback text below.
    const char* zone = std::getenv("TZ");
    for (const Case& c : cases)
        EXPECT_EQ(history_time(c.t), c.text) << "TZ=" << (zone ? zone : "(unset)");
}

// Each contact's commit waits for the disk, so that a power loss costs no more than
// the contact in progress.
TEST_F(HistoryStoreTest, CommitsReachTheDisk) {
    HistoryStore store(path());
    ASSERT_TRUE(store.recording()) << store.notice();
    // synchronous belongs to a connection and is not kept in the file, so it has to be asked over
    // the store's own connection. A second one would report its own setting.
    QSqlQuery q(store.database());
    ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA synchronous")) && q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);  // FULL
}

TEST_F(HistoryStoreTest, MigratesFromVersionOne) {
    {
        // The connection and its query live in a block of their own: Qt wants every handle to a
        // connection gone before removeDatabase is called for its name.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v1"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QString error;
        // The second argument is the version to stop at, so this builds a real version 1 file
        // instead of one at the current layout.
        ASSERT_TRUE(migrate_history(db, 1, &error)) << error;
        QSqlQuery q(db);
        // The columns named are those version 1 has. spacing and end_reason are left out because
        // they come later, and the migration has to supply them.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call, speed,"
            " pitch, contacts, final_rate) VALUES ('2025-01-02T20:00:00.000',"
            " '2025-01-02T20:30:00.000', 'Run', 0, 0, 'QX0DAH', 22, 700, 1, 2)")));
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO contacts (session_id, number, logged, session_seconds, call, exchange,"
            " station_wpm, seconds_to_log, call_queries, exchange_queries) VALUES (1, 1,"
            " '2025-01-02T20:10:00.000', 600, 'K5ZZ', '599 001', 22, 9, 0, 1)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v1"));
    // Makes sure the file really is at version 1 before the store sees it. Otherwise the checks
    // below could pass with no migration having run.
    ASSERT_EQ(rows(path(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{"1"}});
    {
        // Opening the store is what migrates the file. A session is then recorded at once, to show
        // that the migrated tables also take new rows.
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        SessionRecord s = a_session();
        store.session_started(s);
        s.contacts = 1;
        store.contact_logged(s, a_contact(1));
    }
    // The version is written out here, not taken from kSchemaVersion, so this line has to be
    // changed along with the constant when the schema moves on.
    EXPECT_EQ(rows(path(), QStringLiteral("PRAGMA user_version")), QList<QStringList>{{"2"}});
    // The old session is kept, with the columns it did not have filled by default.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT id, my_call, speed, spacing, end_reason, contacts"
                                          " FROM sessions ORDER BY id")),
              (QList<QStringList>{{"1", "QX0DAH", "22", "0", "", "1"},
                                  {"2", "QX0DAH", "25", "1", "", "1"}}));
    // The old contact still points at session 1 and the new one at session 2, so ids were neither
    // renumbered nor used again.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT session_id, call FROM contacts ORDER BY id")),
              (QList<QStringList>{{"1", "K5ZZ"}, {"2", "W5AD"}}));
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT typed, sent FROM wrong_entries")),
              (QList<QStringList>{{"W5AB", "W5AD"}}));
}

TEST_F(HistoryStoreTest, EveryWrongEntryOfAContactIsKept) {
    {
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        SessionRecord s = a_session();
        store.session_started(s);
        // Contact 2 comes without wrong entries of its own, so the three rows expected below are
        // those set here. They cover a call cut short, a call with one character wrong and a wrong
        // exchange.
        ContactRecord c = a_contact(2);
        c.wrong_entries = {{EntryPart::kCall, u"K6X", u"K6XX"},
                           {EntryPart::kCall, u"K7XX", u"K6XX"},
                           {EntryPart::kExchange, u"599 24", u"599 042"}};
        s.contacts = 1;
        store.contact_logged(s, c);
        EXPECT_TRUE(store.recording()) << store.notice();
    }
    // Reading by id checks the order too: the entries go in as they stand in the contact's list.
    EXPECT_EQ(
        rows(path(), QStringLiteral("SELECT part, typed, sent FROM wrong_entries ORDER BY id")),
        (QList<QStringList>{
            {"call", "K6X", "K6XX"}, {"call", "K7XX", "K6XX"}, {"exchange", "599 24", "599 042"}}));
}

// A pile-up session keeps its callers setting and each contact what the station really
// sent and the log check's verdict; a one-station session and contact add nothing
// there. A file from before pile-ups gains their tables when it is opened.
TEST_F(HistoryStoreTest, PileupTruthAndVerdictAreKept) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v2"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QString error;
        // Brings the file to the current version without a store, so whatever the store adds as it
        // opens comes on top of this.
        ASSERT_TRUE(migrate_history(db, HistoryStore::kSchemaVersion, &error)) << error;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("v2"));
    {
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        // The one-station session goes first and takes id 1. Its absence from the pile-up tables
        // then shows below, where the one row belongs to session 2.
        SessionRecord one = a_session();
        store.session_started(one);
        one.contacts = 1;
        store.contact_logged(one, a_contact(1));
        store.session_ended(one);

        SessionRecord pile = a_session();
        // Setting callers is what makes this a pile-up session and earns it a row in
        // pileup_sessions.
        pile.callers = 4;
        store.session_started(pile);
        // The logged call is W5AB while the station sent W5AD. Verdict 1 is stored as "busted
        // call".
        ContactRecord busted = a_contact(1);
        busted.call = u"W5AB";
        busted.true_call = u"W5AD";
        busted.true_exchange = u"042";
        busted.verdict = 1;
        ContactRecord right = a_contact(2);
        right.true_call = u"K6XX";
        right.true_exchange = u"017";
        // Zero is a verdict in its own right and is stored as "correct". The one-station contact
        // above sets no verdict and gets no row, so zero must not be taken to mean that there is
        // none.
        right.verdict = 0;
        pile.contacts = 1;
        store.contact_logged(pile, busted);
        pile.contacts = 2;
        store.contact_logged(pile, right);
        EXPECT_TRUE(store.recording()) << store.notice();
    }
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT session_id, callers FROM pileup_sessions")),
              (QList<QStringList>{{"2", "4"}}));
    // call is what was logged and true_call what was sent. They differ for the busted contact and
    // agree for the right one.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT c.call, p.true_call, p.true_exchange, p.verdict"
                                          " FROM pileup_contacts p JOIN contacts c ON"
                                          " c.id = p.contact_id ORDER BY c.id")),
              (QList<QStringList>{{"W5AB", "W5AD", "042", "busted call"},
                                  {"K6XX", "K6XX", "017", "correct"}}));
    // The pile-up tables are added without raising the version number, so the version alone does
    // not tell whether a file has them.
    EXPECT_EQ(rows(path(), QStringLiteral("PRAGMA user_version")),
              QList<QStringList>{{QString::number(HistoryStore::kSchemaVersion)}});
}

// A history kept before pile-ups, at the current version and with rows of its own,
// gains their tables at its first open and keeps every row; the next open finds
// them there and adds to them.
TEST_F(HistoryStoreTest, AFileFromBeforePileupsGainsTheirTablesAndKeepsItsRows) {
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(migrate_history(db, HistoryStore::kSchemaVersion, &error)) << error;
        QSqlQuery q(db);
        // The tables are dropped with IF EXISTS, so the list works whether or not the migration
        // made them. The inserts follow in order of parent and child: the first session and the
        // first contact both get id 1, which the later rows refer to.
        for (const char* sql :
             {"DROP TABLE IF EXISTS pileup_contacts", "DROP TABLE IF EXISTS pileup_sessions",
              "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call,"
              " speed, pitch, contacts, final_rate) VALUES ('2025-01-02T20:00:00.000',"
              " '2025-01-02T20:30:00.000', 'Run', 0, 0, 'QX0DAH', 22, 700, 1, 2)",
              "INSERT INTO contacts (session_id, number, logged, session_seconds, call, exchange,"
              " station_wpm, seconds_to_log, call_queries, exchange_queries) VALUES (1, 1,"
              " '2025-01-02T20:10:00.000', 600, 'K5ZZ', '599 001', 22, 9, 0, 1)",
              "INSERT INTO wrong_entries (contact_id, part, typed, sent) VALUES"
              " (1, 'call', 'K5Z', 'K5ZZ')"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    // Asked once before the store opens the file and once after, so the same question shows the
    // tables missing and then there.
    const QString tables = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'pileup%' ORDER BY "
        "name");
    // The starting point has to be a file without pile-up tables, or the rest would prove nothing
    // about adding them.
    ASSERT_EQ(rows(path(), tables), QList<QStringList>());
    // The store ends with each turn of the loop, so the second turn is a true reopening. The first
    // adds session 2 with 3 callers and W5AD, the second session 3 with 4 callers and K6XX.
    for (int opening = 1; opening <= 2; ++opening) {
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        SessionRecord pile = a_session();
        pile.callers = 2 + opening;
        store.session_started(pile);
        ContactRecord c = a_contact(opening);
        c.true_call = c.call;
        c.true_exchange = u"042";
        c.verdict = 0;
        pile.contacts = 1;
        store.contact_logged(pile, c);
        EXPECT_TRUE(store.recording()) << store.notice();
    }
    EXPECT_EQ(rows(path(), tables), (QList<QStringList>{{"pileup_contacts"}, {"pileup_sessions"}}));
    // The inner joins give a row only if the old session, its contact and its wrong entry are all
    // still there and still linked.
    EXPECT_EQ(
        rows(path(), QStringLiteral("SELECT s.my_call, s.speed, c.call, w.typed FROM sessions s"
                                    " JOIN contacts c ON c.session_id = s.id"
                                    " JOIN wrong_entries w ON w.contact_id = c.id"
                                    " WHERE s.id = 1")),
        (QList<QStringList>{{"QX0DAH", "22", "K5ZZ", "K5Z"}}));
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT p.session_id, p.callers, c.call, t.true_call"
                                          " FROM pileup_sessions p JOIN contacts c ON"
                                          " c.session_id = p.session_id JOIN pileup_contacts t"
                                          " ON t.contact_id = c.id ORDER BY p.session_id")),
              (QList<QStringList>{{"2", "3", "W5AD", "W5AD"}, {"3", "4", "K6XX", "K6XX"}}));
    EXPECT_EQ(rows(path(), QStringLiteral("PRAGMA user_version")),
              QList<QStringList>{{QString::number(HistoryStore::kSchemaVersion)}});
}

TEST_F(HistoryStoreTest, SecondCopyFindsTheFileInUse) {
    // Held open to the end of the test: its hold on the file is what the second store has to run
    // into.
    HistoryStore first(path());
    ASSERT_TRUE(first.recording()) << first.notice();
    {
        HistoryStore second(path());
        EXPECT_FALSE(second.recording());
        EXPECT_TRUE(second.notice().contains(QDir::toNativeSeparators(path()))) << second.notice();
        EXPECT_TRUE(second.notice().contains(QStringLiteral("in use"))) << second.notice();
        // Being in use and being damaged must stay apart. If a lock were taken for damage, the
        // file would be moved from under the copy that is writing it.
        EXPECT_TRUE(second.set_aside_path().isEmpty()) << "a locked file is not a damaged one";
        second.session_started(a_session());  // ignored
    }
    // The first copy goes on recording.
    first.session_started(a_session());
    SessionRecord s = a_session();
    s.contacts = 1;
    first.contact_logged(s, a_contact(1));
    EXPECT_TRUE(first.recording()) << first.notice();
    // The pattern needs a dot after the full name, so SQLite's own files ending in -wal and -shm,
    // which may well be there while the first store is open, do not match.
    EXPECT_EQ(QDir(folder.path()).entryList({QStringLiteral("history.sqlite.*")}, QDir::Files),
              QStringList());
}

TEST_F(HistoryStoreTest, RunningCopyInAnotherProcessHoldsTheFile) {
    QProcess writer;
    // The writer is a separate program whose path the build supplies. It is given the file and a
    // number of contacts, and says "committed n" as it goes.
    writer.start(QStringLiteral(DW_HISTORY_WRITER), {path(), QStringLiteral("1")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray said;
    // Output may arrive in pieces, so it is gathered until the awaited words are complete. A
    // silence of 30 seconds or the writer's end also leaves the loop, and the assertion after it
    // then prints what was said.
    while (!said.contains("committed 1") && writer.waitForReadyRead(30000))
        said += writer.readAll();
    ASSERT_TRUE(said.contains("committed 1")) << said.toStdString();
    {
        HistoryStore second(path());
        EXPECT_FALSE(second.recording());
        EXPECT_TRUE(second.notice().contains(QStringLiteral("in use"))) << second.notice();
    }
    // The writer is ended and waited for so that it no longer holds the file when the fixture
    // removes the folder.
    writer.kill();
    writer.waitForFinished(10000);
}

TEST_F(HistoryStoreTest, KillBetweenTwoContactsLosesNothingCommitted) {
    QProcess writer;
    writer.start(QStringLiteral(DW_HISTORY_WRITER), {path(), QStringLiteral("2")});
    ASSERT_TRUE(writer.waitForStarted(10000));
    QByteArray said;
    // Killing it before these words appear could catch the second contact uncommitted, and the
    // test would then promise more than the store does.
    while (!said.contains("committed 2") && writer.waitForReadyRead(30000))
        said += writer.readAll();
    ASSERT_TRUE(said.contains("committed 2")) << said.toStdString();
    writer.kill();  // SIGKILL: no chance to close anything
    ASSERT_TRUE(writer.waitForFinished(10000));
    // A crash exit proves that the writer was still running and was cut off, not that it had
    // finished and closed the file in good order.
    EXPECT_EQ(writer.exitStatus(), QProcess::CrashExit);

    // Opening the file again has to recover the commits still in the write-ahead log, and must not
    // take an abrupt end for damage.
    HistoryStore store(path());
    ASSERT_TRUE(store.recording()) << store.notice();
    EXPECT_TRUE(store.set_aside_path().isEmpty());
    // The store holds the file, so the question goes over its own connection and not through
    // rows().
    QSqlQuery q(store.database());
    ASSERT_TRUE(
        q.exec(QStringLiteral("SELECT s.contacts, s.ended, COUNT(c.id) FROM sessions s"
                              " JOIN contacts c ON c.session_id = s.id GROUP BY s.id")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 2);
    // session_ended was not reached, yet the row has an end: it is brought up to date with each
    // contact, here the second at 12:02.
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("2025-12-09T12:02:00.000"));
    EXPECT_EQ(q.value(2).toInt(), 2);
    EXPECT_FALSE(q.next());
}

TEST_F(HistoryStoreTest, DamagedFileIsKeptAsideAndANewOneStarted) {
    // Text where a database should be; a history whose header survived but whose
    // pages after the first were overwritten.
    const auto text_file = [](const QString& p) {
        // Makes 5400 bytes of text, 27 for each of 200 lines, so the file is long enough to have a
        // header and fails for what it says, not for being short.
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("this is not a history file\n").repeated(200));
    };
    // The store is closed before the file is overwritten, so that its rows are in the main file
    // and not still in the log beside it. Two hundred contacts make the file large enough to have
    // pages to damage.
    const auto damaged_pages = [](const QString& p) {
        {
            HistoryStore store(p);
            ASSERT_TRUE(store.recording());
            SessionRecord s = a_session();
            store.session_started(s);
            for (int n = 1; n <= 200; ++n) store.contact_logged(s, a_contact(n));
        }
        QFile file(p);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The damage runs from byte 4096 to 12288. A file longer than 16384 bytes is therefore
        // overwritten inside and not extended, and its first 4096 bytes, header included, stay as
        // they were.
        ASSERT_GT(file.size(), 16384);
        file.seek(4096);
        file.write(QByteArray(8192, '\x5a'));
    };
    const std::function<void(const QString&)> damages[] = {text_file, damaged_pages};
    for (const auto& damage : damages) {
        // Each kind of damage has a folder to itself, so a file set aside in one turn cannot be
        // mistaken for one from the other.
        QTemporaryDir dir;
        const QString where = dir.filePath(QStringLiteral("history.sqlite"));
        damage(where);
        QFile before(where);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // The bytes are taken before the store opens the file, because afterwards this path names
        // the new history and the damaged one has another name.
        const QByteArray bytes = before.readAll();
        before.close();

        HistoryStore store(where);
        ASSERT_TRUE(store.recording()) << store.notice();
        ASSERT_FALSE(store.set_aside_path().isEmpty());
        // The notice has to name both files: where the history is now, and where the damaged one
        // went.
        EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(where))) << store.notice();
        EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(store.set_aside_path())));
        QFile kept(store.set_aside_path());
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes) << "kept as it was";
        store.session_started(a_session());
        EXPECT_TRUE(store.recording());
    }
}

// A file too large to look at every page of as it opens: damage there is met by the
// first write, and the file is kept aside just as at opening, the records that met it
// going into the new history.
TEST_F(HistoryStoreTest, DamageMetByAWriteIsKeptAsideAndTheRecordsGoOn) {
    {
        HistoryStore store(path());
        ASSERT_TRUE(store.recording());
        SessionRecord s = a_session();
        store.session_started(s);
        for (int n = 1; n <= 200; ++n) store.contact_logged(s, a_contact(n));
    }
    {
        // Damages the file just as the test above does. What differs is when it is found.
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.seek(4096);
        file.write(QByteArray(8192, '\x5a'));
    }
    const QByteArray damaged = checksum(path());
    QStringList said;
    {
        HistoryStore store(path(), 0);  // no page looked at as it opens
        ASSERT_TRUE(store.recording()) << store.notice();
        EXPECT_TRUE(store.set_aside_path().isEmpty());
        // Gathers what the store reports while it is running. The opening itself has nothing to
        // report here, as the damage has not been met yet.
        store.on_trouble = [&](const QString& n) { said << n; };
        SessionRecord s = a_session();
        // Which of the three records first touches a damaged page depends on how the file is laid
        // out. The test does not rely on it: all three must end up in the new history.
        store.session_started(s);
        s.contacts = 1;
        store.contact_logged(s, a_contact(1));
        store.drill_answer({DrillKind::kInstant, 46000.7, u"H", u"5", 0.9, 25});
        EXPECT_TRUE(store.recording()) << store.notice();
        ASSERT_FALSE(store.set_aside_path().isEmpty());
        // Writes were tried on the damaged file before it was set aside, and still its bytes are
        // the ones measured beforehand.
        EXPECT_EQ(checksum(store.set_aside_path()), damaged) << "kept as it was";
        EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(store.set_aside_path())));
    }
    // One report covers the whole change of files. The records that follow find a sound history
    // and have nothing to add.
    ASSERT_EQ(said.size(), 1) << said.join('|');
    EXPECT_TRUE(said[0].contains(QStringLiteral("damaged"))) << said[0];
    // The new file needs the session's row as well as the contact's, or the contact would have
    // nothing to belong to. The count of 1 shows that the row was kept up to date there.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT s.contacts, c.call FROM sessions s"
                                          " JOIN contacts c ON c.session_id = s.id")),
              (QList<QStringList>{{"1", "W5AD"}}));
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT typed FROM drill_answers")),
              QList<QStringList>{{"5"}});
}

TEST_F(HistoryStoreTest, UnopenableFileIsNamedAndNothingRecorded) {
    // The history's folder is a file: nothing can be made there.
    QFile blocker(folder.filePath(QStringLiteral("data")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString where = folder.filePath(QStringLiteral("data/history.sqlite"));
    HistoryStore store(where);
    EXPECT_FALSE(store.recording());
    EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(where))) << store.notice();
    // With no file opened there is no connection to hand out, unlike a read-only history, whose
    // database can still be asked. Code that reads the history has to allow for this.
    EXPECT_FALSE(store.database().isValid());
    SessionRecord s = a_session();
    store.session_started(s);
    store.contact_logged(s, a_contact(1));  // nothing happens, nothing breaks
    // The file in the way is still a plain file: the store did not replace it with a folder to
    // make room for itself.
    EXPECT_TRUE(QFileInfo(blocker.fileName()).isFile());
}

// The disk fills during a session and has room again later: the contacts in between
// are kept and written with the next one, the session's row gets its end, and the
// store says once when it stopped and once when it goes on.
TEST_F(HistoryStoreTest, AFullDiskStopsRecordingUntilTheNextContactFindsRoom) {
    // Steps are numbered as the test takes them: 0 starts the session, 1 to 4 are the contacts and
    // 5 ends it. With full_from 2 and room_at 4, contacts 2 and 3 find the disk full, and contact
    // 4 goes in together with them.
    const struct {
        const char* what;
        int full_from;  // the first write that finds the disk full: 0 the session's start
        int room_at;    // the first that finds room again; 5 the session's end
    } cases[] = {
        {"contacts 2 and 3 lost to a full disk", 2, 4},
        {"the session could not even start", 0, 2},
        {"full until the session ends", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one path, so the file of the case before is removed. Otherwise its rows
        // would be counted again.
        QFile::remove(path());
        QStringList said;
        {
            HistoryStore store(path());
            ASSERT_TRUE(store.recording()) << store.notice();
            store.on_trouble = [&](const QString& n) { said << QStringLiteral("stopped: ") + n; };
            store.on_resumed = [&](const QString& n) { said << QStringLiteral("resumed: ") + n; };
            // The disk counts as full for as long as this holds a value: emplace() fills it and
            // reset() makes room again.
            std::optional<DiskFull> full;
            // Called just before the write of the same number, so a change takes effect for that
            // very write.
            const auto at = [&](int step) {
                if (step == c.full_from) full.emplace();
                if (step == c.room_at) full.reset();
            };
            SessionRecord s = a_session();
            at(0);
            store.session_started(s);
            for (int n = 1; n <= 4; ++n) {
                at(n);
                s.contacts = n;
                s.end = a_contact(n).logged;
                store.contact_logged(s, a_contact(n));
                // recording() follows the disk at every contact: false from the first write that
                // fails, and true again as soon as one gets through.
                EXPECT_EQ(store.recording(), !full.has_value()) << n;
            }
            // In the third case there is room only now. Ending the session must therefore write
            // all that is waiting, since no further contact will come to do it.
            at(5);
            s.end_reason = SessionEnd::kClosed;
            store.session_ended(s);
            EXPECT_TRUE(store.recording());
            EXPECT_TRUE(store.notice().isEmpty()) << store.notice();
        }
        // Several writes fail in a row, yet there is one message for the stop and one for going
        // on. Repeating it at each contact would bury the operator in notices.
        ASSERT_EQ(said.size(), 2) << said.join('|');
        EXPECT_TRUE(said[0].startsWith("stopped: History recording stopped:")) << said[0];
        EXPECT_TRUE(said[0].contains("tried again at the next contact")) << said[0];
        EXPECT_TRUE(said[1].startsWith("resumed: History recording resumed")) << said[1];
        EXPECT_EQ(rows(path(), QStringLiteral("SELECT contacts, end_reason FROM sessions")),
                  (QList<QStringList>{{"4", "closed"}}));
        // Reading by id shows that the waiting contacts went in by the order they were made, ahead
        // of the one that found room.
        EXPECT_EQ(rows(path(), QStringLiteral("SELECT number FROM contacts ORDER BY id")),
                  (QList<QStringList>{{"1"}, {"2"}, {"3"}, {"4"}}));
        // The wrong entry belongs to contact 1, which itself has to wait in the second and third
        // cases. It must be kept with its contact and written once.
        EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(*) FROM wrong_entries")),
                  QList<QStringList>{{"1"}});
    }
}

// A history that may not be written is shown, not recorded into, and the notice
// says why; the file is left exactly as it was.
TEST_F(HistoryStoreTest, AReadOnlyHistoryIsOpenedForReading) {
    {
        HistoryStore store(path());
        SessionRecord s = a_session();
        store.session_started(s);
        s.contacts = 1;
        store.contact_logged(s, a_contact(1));
    }
    // Reads the file while no store has it open, so later comparisons are with its settled state.
    const QByteArray before = [&] {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const std::string file = QFile::encodeName(path()).toStdString();
    const struct {
        const char* what;
        bool folder;
        const char* says;
    } cases[] = {
        {"a read-only file", false, "is read-only"},
        {"a folder that cannot be written", true, "is in a folder that cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Empty for the read-only file. For the folder case it keeps the folder locked until it is
        // reset below.
        std::optional<ReadOnlyFolder> locked;
        if (c.folder) {
            locked.emplace(folder.path().toStdString());
            // Where the folder could not be locked, there is nothing to test and the case is
            // passed over.
            if (!locked->ok()) continue;
        } else {
            // Mode 0444 lets the file be read by all and written by none.
            ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        }
        {
            HistoryStore store(path());
            EXPECT_FALSE(store.recording());
            EXPECT_TRUE(store.read_only());
            EXPECT_TRUE(store.notice().contains(QStringLiteral("not recorded"))) << store.notice();
            EXPECT_TRUE(store.notice().contains(QLatin1String(c.says))) << store.notice();
            EXPECT_TRUE(store.notice().contains(QDir::toNativeSeparators(path())));
            // Reading still works over the store's connection, so the contact recorded earlier can
            // be shown even though new ones are refused.
            QSqlQuery q(store.database());
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT call FROM contacts")) && q.next())
                << q.lastError().text();
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("W5AD"));
            // Ends the open read, so that the calls that follow meet the store with no query still
            // under way.
            q.finish();
            SessionRecord s = a_session();
            store.session_started(s);  // nothing is written, nothing breaks
            store.contact_logged(s, a_contact(2));
        }
        // The permissions are put back before the file is examined. The next case also needs this:
        // there the folder alone must be what stops the writing.
        locked.reset();
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), before);
        // The folder holds the history and nothing else, so opening it for reading left no log or
        // other file beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("history.sqlite")});
    }
}

// Drill answers and rounds wait out a full disk as contacts do: they are kept, written
// with whatever record finds room first, and that write ends the stop, whichever kind
// of record it is.
TEST_F(HistoryStoreTest, DrillRowsWaitOutAFullDiskWithTheContacts) {
    // The two cases differ in the kind of record that arrives first once there is room.
    const struct {
        const char* what;
        bool contact_finds_room;  // else a drill answer does
    } cases[] = {
        {"a drill answer finds room", false},
        {"a contact finds room", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(path());
        QStringList said;
        {
            HistoryStore store(path());
            ASSERT_TRUE(store.recording()) << store.notice();
            store.on_trouble = [&](const QString& n) { said << QStringLiteral("stopped: ") + n; };
            store.on_resumed = [&](const QString& n) { said << QStringLiteral("resumed: ") + n; };
            SessionRecord s = a_session();
            store.session_started(s);
            // Built full from the start, but after the session's row has gone in, so what has to
            // wait is the contacts, the answers and the round.
            std::optional<DiskFull> full(std::in_place);
            // Contacts and answers take turns while the disk is full, so records of both kinds are
            // waiting at once and either kind may have to write the other.
            for (int n = 1; n <= 3; ++n) {
                s.contacts = n;
                store.contact_logged(s, a_contact(n));
                store.drill_answer(
                    {DrillKind::kKoch, 46000.6 + n / 1440.0, u"KMKMK", u"KMKKK", 0.0, 20});
            }
            store.drill_round({DrillKind::kKoch, 46000.6, 46000.61, 1, 80, 1, 20});
            EXPECT_FALSE(store.recording());
            full.reset();
            // Either branch adds one record to the three of each kind already waiting: a contact
            // makes it four contacts and three answers, an answer the reverse.
            if (c.contact_finds_room) {
                s.contacts = 4;
                store.contact_logged(s, a_contact(4));
            } else {
                store.drill_answer({DrillKind::kInstant, 46000.7, u"H", u"5", 0.9, 25});
            }
            EXPECT_TRUE(store.recording()) << store.notice();
            EXPECT_TRUE(store.notice().isEmpty()) << store.notice();
        }
        ASSERT_EQ(said.size(), 2) << said.join('|');
        // The notice mentions drill answers as well as contacts as what recording will be tried
        // again with, since either can end the stop.
        EXPECT_TRUE(said[0].contains("drill answer")) << said[0];
        EXPECT_TRUE(said[1].startsWith("resumed: ")) << said[1];
        EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(*) FROM contacts")),
                  QList<QStringList>{{c.contact_finds_room ? "4" : "3"}});
        EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(*) FROM drill_answers")),
                  QList<QStringList>{{c.contact_finds_room ? "3" : "4"}});
        // The round was handed over while the disk was full and no other followed it, so its row
        // shows that a waiting round is written by another kind of record. The drill's kind is
        // stored as a number, unlike the kind of a practice.
        EXPECT_EQ(
            rows(path(), QStringLiteral("SELECT kind, lesson, percent, score FROM drill_rounds")),
            (QList<QStringList>{{"0", "1", "80", "1"}}));
    }
}

// Gives the SHA-256 of the file's bytes as hex, or nothing if it cannot be opened. It looks at the
// main file alone, so tests that care about files beside it list the folder as well.
QByteArray checksum(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads from the open file to its end.
    hash.addData(&f);
    return hash.result().toHex();
}

// Makes a history file of an earlier or later layout, with one session, one contact
// and one practice, through a connection of its own; `extra` runs last.
void make_layout(const QString& path, int version, const QStringList& extra) {
    {
        // As in the tests above, the handles have to be gone before the connection is removed by
        // name, hence the inner block. The name is free again afterwards, so this can be called
        // repeatedly.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("layout"));
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QString error;
        ASSERT_TRUE(migrate_history(db, version, &error)) << error;
        QSqlQuery q(db);
        // These statements keep to columns that the layouts from version 1 on share, so one list
        // serves them all. `extra` comes last because it may drop columns or raise the version,
        // after which the file is no longer what migrate_history made.
        for (const QString& sql :
             QStringList{
                 "INSERT INTO sessions (started, ended, mode, contest_type, call_pool, my_call,"
                 " speed, pitch, contacts, final_rate) VALUES ('2025-01-02T20:00:00.000',"
                 " '2025-01-02T20:30:00.000', 'Run', 0, 0, 'QX0DAH', 22, 700, 1, 2)",
                 "INSERT INTO contacts (session_id, number, logged, session_seconds, call,"
                 " exchange, station_wpm, seconds_to_log, call_queries, exchange_queries)"
                 " VALUES (1, 1, '2025-01-02T20:10:00.000', 600, 'K5ZZ', '599 001', 22, 9, 2, 1)",
                 "INSERT INTO practice (started, ended, kind, characters, speed) VALUES"
                 " ('2025-01-03T20:00:00.000', '2025-01-03T20:05:00.000', 'Send', 40, 20)"} +
                 extra)
            ASSERT_TRUE(q.exec(sql)) << sql << q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("layout"));
}

// A newer Dashwren's history is refused before anything touches it: writable or
// not, the file is byte for byte what it was, and nothing is left beside it.
TEST_F(HistoryStoreTest, ANewerHistoryIsLeftByteIdentical) {
    // The file is made at the current layout and then marked one version higher, with a table this
    // program does not know. That stands in for a history written by a later program.
    make_layout(path(), HistoryStore::kSchemaVersion,
                {QStringLiteral("PRAGMA user_version = %1").arg(HistoryStore::kSchemaVersion + 1),
                 QStringLiteral("CREATE TABLE later_things (id INTEGER PRIMARY KEY)")});
    const QByteArray before = checksum(path());
    // An empty checksum would mean the file could not be read, and comparing one with another
    // would then prove nothing.
    ASSERT_FALSE(before.isEmpty());
    const std::string file = QFile::encodeName(path()).toStdString();
    // Both ways are tried because a writable file is the one an opening could change, by migrating
    // it or by switching its journal mode, while a read-only one takes another path through the
    // store.
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "writable" : "read-only");
        ASSERT_EQ(::chmod(file.c_str(), writable ? 0644 : 0444), 0);
        {
            HistoryStore store(path());
            EXPECT_FALSE(store.recording());
            EXPECT_TRUE(store.notice().contains(QStringLiteral("newer"))) << store.notice();
            // Records are offered all the same, a session, a contact and a drill answer, to show
            // that refusing the file also holds for what comes after the opening.
            SessionRecord s = a_session();
            store.session_started(s);
            store.contact_logged(s, a_contact(1));
            store.drill_answer({DrillKind::kInstant, 46000.7, u"H", u"5", 0.9, 25});
        }
        EXPECT_EQ(checksum(path()), before);
        // One name in the folder means no set-aside copy and no log: a newer history is not
        // treated as a damaged one.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("history.sqlite")});
    }
    ::chmod(file.c_str(), 0644);
}

// A history of each earlier layout that may not be written is shown whole: its
// sessions, contacts and practice, and the drills' questions find nothing rather than
// fail. What a layout lacks reads as empty, and the file is not changed.
TEST_F(HistoryStoreTest, AnEarlierLayoutReadOnlyIsShownWhole) {
    // Two of the cases carry the same version number and still differ in their tables, so the
    // questions have to go by what a file holds and not by its version. The one without the band
    // is made by taking the column and schema_steps away again.
    const struct {
        const char* what;
        int version;
        QStringList extra;
    } cases[] = {
        {"version 1", 1, {}},
        {"version 2 before the band",
         2,
         {QStringLiteral("ALTER TABLE sessions DROP COLUMN band"),
          QStringLiteral("DROP TABLE schema_steps")}},
        {"version 2 with the band, before pile-ups and drills", 2, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString where = dir.filePath(QStringLiteral("history.sqlite"));
        make_layout(where, c.version, c.extra);
        const std::string file = QFile::encodeName(where).toStdString();
        // A file that may not be written cannot be migrated either, so the questions below meet
        // the old layout as it is.
        ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
        const QByteArray before = checksum(where);
        {
            HistoryStore store(where);
            ASSERT_TRUE(store.read_only()) << store.notice();
            const QSqlDatabase db = store.database();
            const QList<SessionPoint> sessions = history_sessions(db, {});
            ASSERT_EQ(sessions.size(), 1);
            EXPECT_EQ(sessions[0].contacts, 1);
            // A layout with no band, or a session that was given none, reads as unset and not as
            // some default band.
            EXPECT_FALSE(sessions[0].band);
            // The session was stored as mode 'Run' and contest type 0, which is what the filter
            // {0, 0} asks for, so filtering must not lose it.
            EXPECT_EQ(history_sessions(db, {0, 0}).size(), 1) << "filtered by mode and type";
            for (const HistoryFilter& filter : {HistoryFilter{}, HistoryFilter{0, 0}}) {
                ContactTotals totals(filter);
                // gather() does its work in parts and returns true when it has come to the end, so
                // it is called until then before any total is read.
                while (!totals.gather(db, 1000)) {
                }
                // The contacts are added up over all the buckets, so the test does not depend on
                // which of them 9 seconds falls into.
                int contacts = 0;
                for (const SecondsBucket& b : totals.seconds()) contacts += b.contacts;
                EXPECT_EQ(contacts, 1);
                // K5ZZ was queried twice for its call and once for its exchange, and as the one
                // contact in the file it is the whole list, though five were asked for.
                ASSERT_EQ(totals.most_queried(5).size(), 1);
                EXPECT_EQ(totals.most_queried(5)[0].call, QStringLiteral("K5ZZ"));
            }
            // The contact came 600 seconds in, and 600 / 600 = 1 puts it in the second stretch.
            // The session lasted 30 minutes, and its last moment, 1800 / 600 = 3, belongs to a
            // fourth stretch, hence four counts.
            EXPECT_EQ(contacts_per_ten_minutes(db, sessions[0].id), (QList<int>{0, 1, 0, 0}));
            EXPECT_EQ(practice_totals(db).texts, 1);
            // These layouts have no drill rounds to read, so the lesson reached is the first one
            // and the course over time is empty.
            EXPECT_EQ(koch_lesson_reached(db), 1);
            EXPECT_TRUE(koch_lessons_over_time(db).isEmpty());
            // Learning must not fail for want of drill answers: the contact alone gives the model
            // something to rank.
            WeaknessModel model;
            learn_from_history(db, model);
            EXPECT_FALSE(model.weakest(1).empty()) << "the contact's call and exchange";
        }
        // All the questions above were asked over the store's connection, and the file is still
        // what it was before the first of them.
        EXPECT_EQ(checksum(where), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("history.sqlite")});
        ::chmod(file.c_str(), 0644);
    }
}

TEST_F(HistoryStoreTest, FileLocation) {
    // Tests and portable copies: the folder set, or beside the program with its
    // settings; otherwise the user's data folder.
    set_history_folder(folder.path());
    // A history folder that has been set comes first, whatever the settings folder is.
    EXPECT_EQ(history_file_path(), path());
    // An empty folder takes that choice back, so the place is worked out from the settings folder
    // again.
    set_history_folder({});
    const QString here = QCoreApplication::applicationDirPath();
    // Settings kept beside the program mark a portable copy, and its history then goes to the same
    // folder.
    set_settings_folder(here);
    EXPECT_EQ(history_file_path(), QDir(here).filePath(QStringLiteral("history.sqlite")));
    // With the settings anywhere else, the history goes to the user's data folder and not next to
    // the settings. Only the path is compared: no store is opened, so the user's own history is
    // not touched.
    set_settings_folder(folder.path());
    EXPECT_EQ(QFileInfo(history_file_path()).absolutePath(),
              QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // The settings folder is shared by the whole process, so it is put back to the one for this
    // test run before other tests use it.
    set_settings_folder(run_settings_folder());
}

}  // namespace
