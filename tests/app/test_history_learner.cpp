// The weights learn the history a slice at a time and each row once: however the
// rows are cut into slices and looks, the weights end as one pass over every copy in
// the order it was made would leave them.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <vector>

#include "app/history/drill_queries.h"
#include "app/history/history_store.h"

namespace {

struct Made {
    std::vector<ContactRecord> contacts;
    std::vector<DrillAnswer> answers;
    // Every copy in the order it was made: a contact (index into contacts) or an answer.
    std::vector<std::pair<bool, std::size_t>> order;
};

// Contacts and drill answers taking turns, a minute apart, with misses in both.
void make(HistoryStore& store, Made& made, int from, int count) {
    SessionRecord s;
    s.start = s.end = 46000.5 + from / 1440.0;
    s.my_call = u"QX0DAH";
    store.session_started(s);
    for (int i = from; i < from + count; ++i) {
        const DateTime at = 46000.5 + i / 1440.0;
        if (i % 3 == 2) {
            const DrillAnswer a{i % 2 ? DrillKind::kInstant : DrillKind::kKoch,
                                at,
                                i % 2 ? u"H" : u"KMRSU",
                                i % 2 ? u"5" : u"KMRU",
                                0.7,
                                25};
            store.drill_answer(a);
            made.order.push_back({false, made.answers.size()});
            made.answers.push_back(a);
        } else {
            ContactRecord c;
            c.number = i + 1;
            c.logged = at;
            c.call = i % 2 ? u"K1HE" : u"W2EH";
            c.exchange = u"599 001";
            if (i % 4 == 0) c.wrong_entries = {{EntryPart::kCall, u"W2E5", c.call}};
            s.contacts += 1;
            s.end = at;
            store.contact_logged(s, c);
            made.order.push_back({true, made.contacts.size()});
            made.contacts.push_back(c);
        }
    }
    store.session_ended(s);
}

WeaknessModel one_pass(const Made& made) {
    WeaknessModel model;
    for (const auto& [contact, i] : made.order) {
        if (contact)
            model.learn(made.contacts[i]);
        else
            model.learn(made.answers[i]);
    }
    return model;
}

void expect_same(const WeaknessModel& got, const WeaknessModel& want) {
    const auto g = got.weakest(100);
    const auto w = want.weakest(100);
    ASSERT_EQ(g.size(), w.size());
    for (std::size_t k = 0; k < g.size(); ++k) {
        SCOPED_TRACE(static_cast<int>(w[k].ch));
        EXPECT_EQ(g[k].ch, w[k].ch);
        EXPECT_DOUBLE_EQ(g[k].weight, w[k].weight);
        EXPECT_EQ(g[k].copies, w[k].copies);
        EXPECT_EQ(g[k].misses, w[k].misses);
    }
}

TEST(HistoryLearner, SlicesAndLaterLooksLearnEachCopyOnceInOrder) {
    for (const qint64 slice : {qint64{1}, qint64{4}, qint64{7}, HistoryLearner::kSliceRows}) {
        SCOPED_TRACE(slice);
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
        ASSERT_TRUE(store.recording()) << store.notice().toStdString();
        Made made;
        make(store, made, 0, 30);
        HistoryLearner learner(slice);
        WeaknessModel model;
        int calls = 1;
        // No time at all: each call still learns a slice.
        while (!learner.learn(store.database(), model, 0)) ++calls;
        if (slice < 10) {
            EXPECT_GT(calls, 1);
        }
        expect_same(model, one_pass(made));
        // A later look learns what was added since, and nothing twice.
        make(store, made, 30, 12);
        while (!learner.learn(store.database(), model, 0)) {
        }
        expect_same(model, one_pass(made));
        // With nothing new, nothing changes.
        EXPECT_TRUE(learner.learn(store.database(), model, 0));
        expect_same(model, one_pass(made));
    }
}

// Answers made after the drills start are the session's to learn, as it makes them:
// the learner leaves them out and still reads every contact.
TEST(HistoryLearner, AnswersMadeLiveAreNotReadBack) {
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
    ASSERT_TRUE(store.recording()) << store.notice().toStdString();
    Made before;
    make(store, before, 0, 9);
    HistoryLearner learner;
    learner.answers_learned_live_from_now(store.database());
    Made after;
    make(store, after, 9, 9);
    WeaknessModel model;
    while (!learner.learn(store.database(), model, 0)) {
    }
    Made expected = before;
    for (const auto& [contact, i] : after.order)
        if (contact) {
            expected.order.push_back({true, expected.contacts.size()});
            expected.contacts.push_back(after.contacts[i]);
        }
    expect_same(model, one_pass(expected));
}

}  // namespace
