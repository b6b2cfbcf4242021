// The history found in the folder earlier versions used is moved to the one the
// program now uses, once, and never at the cost of what it holds.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <memory>

#include "app/history_db.h"
#include "app/history/history_move.h"
#include "app/history/history_store.h"

namespace {

using history_test::rows;

// A history holding one session with one contact for each call given.
void record(const QString& path, const std::vector<std::u16string>& calls) {
    HistoryStore store(path);
    ASSERT_TRUE(store.recording()) << store.notice().toStdString();
    SessionRecord s;
    s.start = s.end = 46000.5;
    s.my_call = u"QX0DAH";
    store.session_started(s);
    int n = 0;
    for (const std::u16string& call : calls) {
        ContactRecord c;
        c.number = ++n;
        c.logged = s.start + n / 1440.0;
        c.call = call;
        s.contacts = n;
        store.contact_logged(s, c);
    }
}

QList<QStringList> calls_in(const QString& path) {
    return rows(path, QStringLiteral("SELECT call FROM contacts ORDER BY id"));
}

QByteArray bytes_of(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The data folder with the old spelling and the new one, in a folder of the test's own.
struct Folders {
    QTemporaryDir root;
    QString old_folder() const { return root.filePath(QStringLiteral("share/Dashwren")); }
    QString new_folder() const { return root.filePath(QStringLiteral("share/dashwren")); }
    QString old_path() const {
        return QDir(old_folder()).filePath(QStringLiteral("history.sqlite"));
    }
    QString new_path() const {
        return QDir(new_folder()).filePath(QStringLiteral("history.sqlite"));
    }
};

class HistoryMoveTest : public ::testing::Test, public Folders {};

TEST_F(HistoryMoveTest, MovedOnceWithAllItHolds) {
    record(old_path(), {u"W5AD", u"K6XX"});
    const HistoryMove move = move_old_history(old_folder(), new_folder());
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(move.path, new_path());
    EXPECT_EQ(calls_in(new_path()), (QList<QStringList>{{"W5AD"}, {"K6XX"}}));
    EXPECT_FALSE(QFileInfo::exists(old_path()));
    EXPECT_FALSE(QFileInfo::exists(old_folder())) << "the emptied old folder is not left behind";
    // The next start finds it in place and moves nothing.
    const HistoryMove again = move_old_history(old_folder(), new_folder());
    EXPECT_FALSE(again.moved);
    EXPECT_EQ(again.path, new_path());
}

// A program that ended without closing the file leaves its last contacts in the
// write-ahead log beside it; they move with it.
TEST_F(HistoryMoveTest, TheLogOfAnUnfinishedCloseIsFoldedIn) {
    QTemporaryDir running;
    const QString live = running.filePath(QStringLiteral("history.sqlite"));
    {
        HistoryStore store(live);
        ASSERT_TRUE(store.recording());
        SessionRecord s;
        s.start = s.end = 46000.5;
        store.session_started(s);
        ContactRecord c;
        c.number = 1;
        c.call = u"W5AD";
        s.contacts = 1;
        store.contact_logged(s, c);
        // The files as a crash would leave them, taken while the store holds them.
        ASSERT_TRUE(QFileInfo::exists(live + QStringLiteral("-wal")));
        ASSERT_TRUE(QDir().mkpath(old_folder()));
        for (const char* part : {"", "-wal"})
            ASSERT_TRUE(QFile::copy(live + QLatin1String(part), old_path() + QLatin1String(part)));
    }
    const HistoryMove move = move_old_history(old_folder(), new_folder());
    EXPECT_TRUE(move.moved);
    EXPECT_EQ(calls_in(new_path()), (QList<QStringList>{{"W5AD"}}));
    EXPECT_FALSE(QFileInfo::exists(new_path() + QStringLiteral("-wal")));
    EXPECT_FALSE(QFileInfo::exists(old_path() + QStringLiteral("-wal")));
}

// Whenever it cannot be moved, the history stays whole where it is and is used there.
TEST(HistoryMove, LeftWhereItIsWhenItCannotMove) {
    struct Case {
        const char* name;
        std::function<void(Folders&)> arrange;
        bool old_is_used;
    } cases[] = {
        {"both folders hold a history", [](Folders& t) { record(t.new_path(), {u"N1EW"}); }, false},
        {"the new folder cannot be made",
         [](Folders& t) {
             QFile blocker(t.new_folder());
             ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
         },
         true},
        {"the old file is no database",
         [](Folders& t) {
             QFile f(t.old_path());
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray(20000, 'x'));
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folders t;
        record(t.old_path(), {u"W5AD"});
        c.arrange(t);
        const QByteArray before = bytes_of(t.old_path());
        const QByteArray new_before = bytes_of(t.new_path());
        const HistoryMove move = move_old_history(t.old_folder(), t.new_folder());
        EXPECT_FALSE(move.moved);
        EXPECT_EQ(move.path, c.old_is_used ? t.old_path() : t.new_path());
        EXPECT_EQ(bytes_of(t.old_path()), before) << "the old file as it was";
        EXPECT_EQ(bytes_of(t.new_path()), new_before) << "the new one as it was";
    }
}

TEST_F(HistoryMoveTest, NotWhileARunningCopyHoldsIt) {
    record(old_path(), {u"W5AD"});
    auto running = std::make_unique<HistoryStore>(old_path());
    ASSERT_TRUE(running->recording());
    const HistoryMove move = move_old_history(old_folder(), new_folder());
    EXPECT_FALSE(move.moved);
    EXPECT_EQ(move.path, old_path());
    EXPECT_FALSE(QFileInfo::exists(new_path()));
    // The running copy goes on recording into it; the next start moves it all.
    SessionRecord s;
    s.start = s.end = 46001.5;
    running->session_started(s);
    EXPECT_TRUE(running->recording());
    running.reset();
    EXPECT_TRUE(move_old_history(old_folder(), new_folder()).moved);
    EXPECT_EQ(rows(new_path(), QStringLiteral("SELECT COUNT(*) FROM sessions")),
              (QList<QStringList>{{"2"}}));
}

TEST_F(HistoryMoveTest, NothingToMove) {
    const HistoryMove move = move_old_history(old_folder(), new_folder());
    EXPECT_FALSE(move.moved);
    EXPECT_EQ(move.path, new_path());
    EXPECT_FALSE(QFileInfo::exists(new_folder())) << "nothing is made for it";
}

}  // namespace
