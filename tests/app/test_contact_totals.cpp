// The Progress window's chart totals, read a slice of rows at a time: whatever the
// slices, they come to what one query over the whole history gives, for every
// filter, and a later look adds just the rows logged since.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "contest/simulator_state.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "tools/fixtures/sample_history.h"

// Found by the lists' own comparison, beside the types it compares.
bool operator==(const SecondsBucket& a, const SecondsBucket& b) {
    return a.seconds == b.seconds && a.contacts == b.contacts;
}
bool operator==(const CharacterMisses& a, const CharacterMisses& b) {
    return a.character == b.character && a.misses == b.misses && a.as == b.as;
}
bool operator==(const CallQueries& a, const CallQueries& b) {
    return a.call == b.call && a.queries == b.queries;
}

namespace {

// Gathers with no time to spare, one slice per call, and counts the calls.
int gather_slice_by_slice(ContactTotals& totals, const QSqlDatabase& db) {
    int calls = 1;
    while (!totals.gather(db, 0)) {
        EXPECT_LT(totals.fraction(), 1.0);
        ++calls;
    }
    return calls;
}

void expect_as_one_query(const ContactTotals& totals, const QSqlDatabase& db,
                         const HistoryFilter& filter) {
    EXPECT_EQ(totals.seconds(), seconds_per_contact(db, filter));
    EXPECT_EQ(totals.misses(), miscopied_characters(db, filter));
    EXPECT_EQ(totals.most_queried(10), most_queried_calls(db, filter, 10));
}

TEST(ContactTotals, SlicesComeToWhatOneQueryGives) {
    QTemporaryDir folder;
    HistoryStore store(folder.filePath("history.sqlite"));
    ASSERT_TRUE(store.recording()) << store.notice().toStdString();
    SampleHistory shape;
    shape.sessions = 12;
    write_sample_history(store, shape);
    const QSqlDatabase db = store.database();
    const HistoryFilter filters[] = {{}, {kModeRun, -1}, {kModeSnp, -1}, {-1, 0}, {kModeRun, 0}};
    for (const HistoryFilter& filter : filters) {
        SCOPED_TRACE(testing::Message()
                     << "mode " << filter.mode << ", contest " << filter.contest_type);
        for (const qint64 slice : {qint64(7), qint64(100), ContactTotals::kSliceRows}) {
            ContactTotals totals(filter, slice);
            const int calls = gather_slice_by_slice(totals, db);
            if (slice == 7) {
                EXPECT_GT(calls, 50);
            }
            expect_as_one_query(totals, db, filter);
        }
    }
    EXPECT_FALSE(miscopied_characters(db, {}).isEmpty()) << "the history has misses to count";
    EXPECT_FALSE(most_queried_calls(db, {}, 10).isEmpty());

    // The history grows: the totals kept catch up with the new rows alone.
    ContactTotals totals({}, 100);
    gather_slice_by_slice(totals, db);
    SessionRecord s;
    s.start = s.end = 46200.5;
    s.mode = kModeRun;
    store.session_started(s);
    ContactRecord c;
    c.number = s.contacts = 1;
    c.logged = s.end = s.start + 0.001;
    c.call = u"ZZ9ZZ";
    c.seconds_to_log = 95;
    c.call_queries = 50;
    c.wrong_entries = {{EntryPart::kCall, u"ZZ9Z", u"ZZ9ZZ"}};
    store.contact_logged(s, c);
    EXPECT_LE(gather_slice_by_slice(totals, db), 2);
    expect_as_one_query(totals, db, {});
    EXPECT_EQ(totals.most_queried(1).value(0).call, QStringLiteral("ZZ9ZZ"));
}

}  // namespace
