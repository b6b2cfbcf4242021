// A whole contest hour at an accelerated clock, recorded through the recorder into a
// real history file: afterwards the file holds the log, contact for contact, with
// what the recorder handed on for each.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "app/history_db.h"
#include "app/qt_print.h"
#include "contest/soak_rig.h"
#include "app/history/history_store.h"
#include "history/recorder.h"
#include "history/recording_sink.h"
#include "app/qt_text.h"

namespace {

using history_test::rows;

// Hands everything to the store and keeps a copy.
struct BothSinks final : HistorySink {
    HistorySink& store;
    RecordingSink kept;
    explicit BothSinks(HistorySink& s) : store(s) {}
    void session_started(const SessionRecord& s) override {
        store.session_started(s);
        kept.session_started(s);
    }
    void contact_logged(const SessionRecord& s, const ContactRecord& c) override {
        store.contact_logged(s, c);
        kept.contact_logged(s, c);
    }
    void session_ended(const SessionRecord& s) override {
        store.session_ended(s);
        kept.session_ended(s);
    }
    void practice_recorded(const PracticeRecord& p) override {
        store.practice_recorded(p);
        kept.practice_recorded(p);
    }
};

QStringList words(const Text& line) {
    return to_qstring(line).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

TEST(HistorySoak, AnHourOfRunIsInTheFileContactForContact) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("history.sqlite"));
    soak::Soak s(4000u, kModeRun, kRstSerial);
    soak::Operator op(s, 5000u);
    std::size_t wrong = 0;
    std::vector<ContactRecord> handed_on;
    {
        HistoryStore store(path);
        ASSERT_TRUE(store.recording()) << store.notice();
        BothSinks sinks(store);
        HistoryRecorder recorder(s.sim, s.view, s.keyer, s.clock, sinks);
        s.tuning.set_observer(&recorder);
        s.engine.set_observer(&recorder);
        soak::run_hour(s, &op);
        recorder.close();
        ASSERT_TRUE(store.recording()) << store.notice();
        ASSERT_EQ(sinks.kept.contacts.size(), s.view.log.size());
        for (const ContactRecord& c : sinks.kept.contacts) wrong += c.wrong_entries.size();
        handed_on = sinks.kept.contacts;
    }
    ASSERT_GT(s.view.log.size(), 40u);
    EXPECT_GT(wrong, 5u) << "the operator's wrong copies were recorded";

    EXPECT_EQ(rows(path, QStringLiteral("SELECT mode, contacts, end_reason FROM sessions")),
              (QList<QStringList>{{"Run", QString::number(s.view.log.size()), "period"}}));
    const QList<QStringList> contacts = rows(
        path, QStringLiteral("SELECT c.number, c.logged, c.call, c.exchange, COUNT(w.id)"
                             " FROM contacts c LEFT JOIN wrong_entries w ON w.contact_id = c.id"
                             " GROUP BY c.id ORDER BY c.id"));
    ASSERT_EQ(contacts.size(), static_cast<qsizetype>(s.view.log.size()));
    ASSERT_EQ(s.view.times_asked.size(), s.view.log.size());
    std::size_t wrong_in_file = 0;
    for (std::size_t i = 0; i < s.view.log.size(); ++i) {
        // The log line: number, time, call, then the exchange as logged.
        const QStringList line = words(s.view.log[i]);
        const QStringList& row = contacts[static_cast<qsizetype>(i)];
        SCOPED_TRACE(to_qstring(s.view.log[i]).toStdString());
        ASSERT_EQ(line.size(), 6);
        EXPECT_EQ(row[0], line[0]);
        EXPECT_EQ(row[1], history_time(s.view.times_asked[i]));
        // The log's column holds the first ten characters of a call.
        EXPECT_EQ(row[2].left(10), line[2]);
        EXPECT_EQ(row[2], to_qstring(handed_on[i].call));
        // The exchange as the station sent it (cut numbers and all).
        EXPECT_EQ(row[3], to_qstring(handed_on[i].exchange));
        EXPECT_EQ(row[4].toUInt(), handed_on[i].wrong_entries.size());
        wrong_in_file += row[4].toUInt();
    }
    EXPECT_EQ(wrong_in_file, wrong);
}

}  // namespace
