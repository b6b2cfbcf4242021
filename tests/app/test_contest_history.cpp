// Sessions worked with a contest definition in the history file: the definition's name
// and each contact's fields come back as they went in, whatever their characters; a
// file from before them gains their tables and keeps its rows; a read-only one of that
// layout reads as having none; and a damaged row is left out, not scored wrong.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sys/stat.h>

#include "app/history/contest_queries.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "app/history_db.h"
#include "app/qt_print.h"

namespace {

using history_test::rows;

// Writes sessions through HistoryStore into an SQLite file in a temporary folder, then reads them
// back with stored_contest_log and history_sessions and compares them with what went in. The
// builders supply fixed records, and record_two_sessions logs one session with a contest and one
// without, so in a new file these are sessions 1 and 2. Between openings the tests alter the file
// by plain SQL, to make an older layout or a damaged row. Stores that write are confined to a
// block or a loop turn, so they are gone before the file is looked at or changed from outside.
SessionRecord a_session(const std::string& contest) {
    SessionRecord s;
    s.start = s.end = 46000.5;
    s.mode = 0;
    s.my_call = u"qx0dah";
    s.speed = 25;
    s.pitch = 650;
    s.contest = contest;
    return s;
}

ContactRecord a_contact(int n, std::optional<ScoredContact> scored) {
    ContactRecord c;
    c.number = n;
    // There are 1440 minutes in a day, so with times counted in days contact 1 falls one minute
    // after the session's start and contact 2 two minutes after it.
    c.logged = 46000.5 + n / 1440.0;
    // The calls match logged_call in plain_contact() for 1 and in odd_contact() for 2.
    c.call = n == 1 ? u"DL1AA" : u"VE3QA";
    c.exchange = u"599 14";
    c.station_wpm = 24;
    c.seconds_to_log = 7.5;
    c.scored = std::move(scored);
    return c;
}

// Fields whose text a careless encoding would split, join or lose.
ScoredContact odd_contact() {
    ScoredContact c;
    c.utc = "2026-01-02 1203";
    c.logged_call = "VE3QA";
    // Differs from the logged call in its last letter, so a mix-up of the two on the way through
    // the file would show.
    c.true_call = "VE3QQ";
    c.copy = "ann, \"o'neil\" 3";
    c.truth.call = c.true_call;
    // The values hold separators, quotes, a line break, a tab and a non-ASCII letter. The empty
    // one must come back as a field, "0042" must keep its zeros, and the last has real backslashes
    // that must not turn into a line break.
    c.truth.fields = {
        {"name", "Ann=Bob;\n\"Zoë\",\t|"}, {"loc", ""}, {"nr", "0042"}, {"note", "a\\,b\\n"}};
    c.truth.sent = "ANN=BOB;\n\"ZOË\" TT42";
    return c;
}

// Filled by position, so the values depend on the order of the members in ScoredContact and its
// truth; odd_contact() sets them by name.
ScoredContact plain_contact() {
    return {"2026-01-02 1201",
            "DL1AA",
            "DL1AA",
            {"DL1AA", {{"rst", "599"}, {"zone", "14"}}, "5NN 14"},
            "14"};
}

// The size checks come before the loops so that indexing stays inside both lists. A failed ASSERT
// leaves just this helper, and the calling test goes on.
void expect_same(const std::vector<ScoredContact>& got, const std::vector<ScoredContact>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].utc, want[i].utc);
        EXPECT_EQ(got[i].logged_call, want[i].logged_call);
        EXPECT_EQ(got[i].true_call, want[i].true_call);
        EXPECT_EQ(got[i].copy, want[i].copy);
        EXPECT_EQ(got[i].truth.call, want[i].truth.call);
        EXPECT_EQ(got[i].truth.sent, want[i].truth.sent);
        ASSERT_EQ(got[i].truth.fields.size(), want[i].truth.fields.size());
        for (std::size_t f = 0; f < got[i].truth.fields.size(); ++f) {
            EXPECT_EQ(got[i].truth.fields[f].name, want[i].truth.fields[f].name);
            EXPECT_EQ(got[i].truth.fields[f].value, want[i].truth.fields[f].value);
        }
    }
}

class ContestHistoryTest : public ::testing::Test {
  protected:
    // Each test gets a fixture and folder of its own, so the row numbers start from 1 again; the
    // folder is deleted with the fixture.
    QTemporaryDir folder;
    QString path() const { return folder.filePath(QStringLiteral("history.sqlite")); }

    // A session of `contest` with the two contacts, and then one without a contest.
    void record_two_sessions(HistoryStore& store, const std::string& contest) {
        SessionRecord s = a_session(contest);
        store.session_started(s);
        // The count is raised before each contact is handed over, so the session ends with 2 and
        // the plain one below with 1; the sum of contacts checked later rests on this.
        s.contacts = 1;
        store.contact_logged(s, a_contact(1, plain_contact()));
        s.contacts = 2;
        store.contact_logged(s, a_contact(2, odd_contact()));
        s.end_reason = SessionEnd::kModeChange;
        store.session_ended(s);
        // This session is never ended, so the tests also cover reading one that was left open.
        SessionRecord plain = a_session("");
        store.session_started(plain);
        plain.contacts = 1;
        store.contact_logged(plain, a_contact(1, std::nullopt));
        EXPECT_TRUE(store.recording()) << store.notice();
    }
};

TEST_F(ContestHistoryTest, ADefinitionsSessionComesBackWhole) {
    {
        // The store is destroyed at the end of this block, so what is read below comes from the
        // file and not from the object's memory.
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        record_two_sessions(store, "my-party \"2026\"");
    }
    // The session without a definition has nothing of it.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(*) FROM contest_sessions")),
              QList<QStringList>{{"1"}});
    // A contact has one row per field, two for the plain one and four for the odd one, hence
    // DISTINCT. The contact logged without a contest adds none.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(DISTINCT contact_id) FROM contest_fields")),
              QList<QStringList>{{"2"}});
    HistoryStore store(path());
    const StoredContestLog log = stored_contest_log(store.database(), 1);
    EXPECT_EQ(log.contest, "my-party \"2026\"");
    EXPECT_EQ(log.my_call, "qx0dah");
    expect_same(log.contacts, {plain_contact(), odd_contact()});
    const QList<SessionPoint> sessions = history_sessions(store.database(), {});
    ASSERT_EQ(sessions.size(), 2);
    EXPECT_EQ(sessions[0].contest, QStringLiteral("my-party \"2026\""));
    EXPECT_EQ(sessions[1].contest, QString());
    // Session 2 does have a logged contact, but one without a ScoredContact, so its contest log is
    // empty.
    const StoredContestLog none = stored_contest_log(store.database(), 2);
    EXPECT_EQ(none.contest, "");
    EXPECT_TRUE(none.contacts.empty());
    EXPECT_EQ(stored_contest_log(store.database(), 99).contest, "") << "no such session";
}

// A history from before contest definitions, with rows of its own, gains their tables
// at its first open and keeps every row; the next open finds them and adds to them. The
// same file read-only is read as it is: no session of it has a definition.
TEST_F(ContestHistoryTest, AFileFromBeforeDefinitionsGainsTheirTablesAndKeepsItsRows) {
    {
        HistoryStore store(path());
        record_two_sessions(store, "cq-ww-dx");
    }
    {
        // The connection and its query live in this block because Qt wants no handle to a
        // connection left when removeDatabase is called below.
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(path());
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // An older file is made by recording in the present layout and then dropping the three
        // contest tables; the sessions and contacts stay.
        for (const char* sql : {"DROP TABLE contest_fields", "DROP TABLE contest_contacts",
                                "DROP TABLE contest_sessions"})
            ASSERT_TRUE(q.exec(QLatin1String(sql))) << q.lastError().text();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    // The pattern takes names that begin with "contest", so the contacts table does not match, and
    // the ordering lets the result be compared as a list.
    const QString tables = QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'contest%' ORDER BY "
        "name");
    ASSERT_EQ(rows(path(), tables), QList<QStringList>());

    const std::string file = QFile::encodeName(path()).toStdString();
    // Without write permission the store has to open the file read-only and cannot add the missing
    // tables.
    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    {
        HistoryStore store(path());
        ASSERT_TRUE(store.read_only()) << store.notice();
        EXPECT_EQ(stored_contest_log(store.database(), 1).contest, "");
        const QList<SessionPoint> sessions = history_sessions(store.database(), {});
        ASSERT_EQ(sessions.size(), 2);
        EXPECT_EQ(sessions[0].contest, QString());
    }
    ASSERT_EQ(rows(path(), tables), QList<QStringList>()) << "a read-only file is left as it is";
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);

    // The first turn has to create the tables and the second has to find them there. Each adds two
    // sessions, numbered 3 and 4, then 5 and 6.
    for (int opening = 1; opening <= 2; ++opening) {
        HistoryStore store(path());
        ASSERT_TRUE(store.recording()) << store.notice();
        record_two_sessions(store, "naqp");
    }
    EXPECT_EQ(rows(path(), tables),
              (QList<QStringList>{{"contest_contacts"}, {"contest_fields"}, {"contest_sessions"}}));
    // Three recordings of two sessions make 6, and each recording counts 2 + 1 contacts, which
    // makes 9.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT COUNT(*), SUM(contacts) FROM sessions")),
              (QList<QStringList>{{"6", "9"}}));
    HistoryStore store(path());
    EXPECT_EQ(stored_contest_log(store.database(), 1).contest, "") << "from before: none kept";
    // Sessions 3 and 5 are the ones with a definition; 4 and 6 are their plain companions.
    for (qint64 session : {3, 5}) {
        const StoredContestLog log = stored_contest_log(store.database(), session);
        EXPECT_EQ(log.contest, "naqp");
        expect_same(log.contacts, {plain_contact(), odd_contact()});
    }
}

TEST_F(ContestHistoryTest, ADamagedRowIsLeftOut) {
    {
        HistoryStore store(path());
        record_two_sessions(store, "cq-ww-dx");
    }
    const struct {
        const char* what;
        const char* sql;
        std::size_t contacts;  // of the session's two still read
    } cases[] = {
        {"a field without a name",
         "UPDATE contest_fields SET name = '' WHERE contact_id = 2 AND position = 1", 1},
        {"a contact's row gone", "DELETE FROM contest_contacts WHERE contact_id = 1", 1},
        {"fields of a contact with no row", "DELETE FROM contest_contacts", 0},
        {"a number where text was", "UPDATE contest_contacts SET copy = 14 WHERE contact_id = 1",
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case damages a fresh copy, so the damage of one does not add to that of the next.
        QTemporaryDir dir;
        const QString copy = dir.filePath(QStringLiteral("history.sqlite"));
        ASSERT_TRUE(QFile::copy(path(), copy));
        // The rows helper serves here to run the statement; an UPDATE or DELETE yields no rows,
        // hence the empty list.
        EXPECT_EQ(rows(copy, QLatin1String(c.sql)), QList<QStringList>());
        HistoryStore store(copy);
        ASSERT_TRUE(store.recording()) << store.notice();
        const StoredContestLog log = stored_contest_log(store.database(), 1);
        // The name survives in every case, as none of the statements touches contest_sessions.
        EXPECT_EQ(log.contest, "cq-ww-dx");
        // One nameless field drops the whole of contact 2 and leaves 1. Deleting the row of
        // contact 1 also leaves 1, its fields being ignored, and deleting both rows leaves 0. A
        // copy stored as the number 14 is still read, so both contacts remain.
        EXPECT_EQ(log.contacts.size(), c.contacts);
    }
}

}  // namespace
