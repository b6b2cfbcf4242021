// A Run session worked with a shipped contest definition through the whole program
// goes into the history with the definition's name and every contact's fields: scored
// again from the file it gives the live log's score, and the Progress window shows it
// for the session, or says in one line that the definition is no longer found.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSpinBox>

#include "app/contests/contests_window.h"
#include "app/history/contest_queries.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "app/qt_text.h"
#include "app/window/contest_parts.h"
#include "app/window_fixture.h"
#include "contest/exchange_rules.h"
#include "contests/score_words.h"
#include "ui_newmorse.h"

namespace {

using window_test::pump;

class ContestProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        w = program->window.get();
        w->findChild<QSpinBox*>(QStringLiteral("seSpeed"))->setValue(60);  // short contacts
        // A call in Asia: nearly every station is on another continent and scores.
        w->form()->edUrCall->setText(QStringLiteral("JA1XYZ"));
        ContestsWindow* contests = program->contests->open_contests_window();
        ASSERT_TRUE(contests->choose("cq-ww-dx"));
        contests->use_button()->click();
        ASSERT_NE(program->contests->in_use(), nullptr);
        contests->close();
    }
    // Tune, the call copied once the station has sent it, then the exchange as Demo
    // would copy it (by the definition in use, if any), until the log has `lines` lines.
    void work_contact(int lines) {
        const SimulatorState& sim = w->simulator_state();
        QLineEdit* entry = w->form()->edReply;
        w->TuneClick();
        QElapsedTimer t;
        t.start();
        while (w->form()->lbLog->count() < lines && t.elapsed() < 60000) {
            if (sim.qso_state == kQsoWaitingForCall && sim.wait_ticks != 0)
                entry->setText(to_qstring(sim.station_call));
            else if (sim.qso_state == kQsoWaitingForExchange)
                entry->setText(
                    to_qstring(program->contests->in_use()
                                   ? program->contests->in_use()->copy(sim.station_call)
                                   : exchange_copy(w->contest_parts().view.contest_type(),
                                                   sim.serial_no, sim.county)));
            w->Timer1Timer();
            pump(50);
        }
        ASSERT_EQ(w->form()->lbLog->count(), lines);
    }

    window_test::WholeProgram program;
    TCWFM* w = nullptr;
};

TEST_F(ContestProgressTest, TheSessionIsScoredAgainFromTheHistoryAndShownInProgress) {
    for (int n = 1; n <= 2; ++n) work_contact(n);
    const DefinedContest& live = *program->contests->in_use();
    ASSERT_EQ(live.log().size(), 2u);
    const LogScore want = live.score();

    HistoryStore& store = program->history->store();
    const QList<SessionPoint> sessions = history_sessions(store.database(), {});
    ASSERT_EQ(sessions.size(), 1);
    const StoredContestLog stored = stored_contest_log(store.database(), sessions[0].id);
    EXPECT_EQ(stored.contest, "cq-ww-dx");
    ASSERT_EQ(stored.contacts.size(), 2u);
    const LogScore got = score_stored(live.rules(), stored);
    EXPECT_EQ(got.raw_points, want.raw_points);
    EXPECT_EQ(got.verified_points, want.verified_points);
    EXPECT_EQ(got.claimed_multipliers, want.claimed_multipliers);
    EXPECT_EQ(got.verified_multipliers, want.verified_multipliers);
    EXPECT_EQ(got.claimed_score, want.claimed_score);
    EXPECT_EQ(got.verified_score, want.verified_score);
    EXPECT_GT(got.claimed_multipliers, 0);

    ProgressWindow* progress = program->history->open_progress_window();
    QElapsedTimer t;
    t.start();
    while (!progress->charts_ready() && t.elapsed() < 30000) pump(20);
    auto* score = progress->findChild<QPlainTextEdit*>(QStringLiteral("ContestScore"));
    ASSERT_NE(score, nullptr);
    EXPECT_TRUE(score->isVisible());
    EXPECT_EQ(score->toPlainText().toStdString(),
              live.rules().definition().title + ": " + score_words(want, live.log()));

    // The definition gone: one line says so, and the session's charts are there as before.
    progress->set_contest_finder([](const std::string&) { return nullptr; });
    progress->refresh();
    t.restart();
    while (!progress->charts_ready() && t.elapsed() < 30000) pump(20);
    EXPECT_EQ(
        score->toPlainText(),
        QStringLiteral(
            "The contest definition cq-ww-dx is no longer found; its score cannot be shown."));
    EXPECT_EQ(progress->findChild<QComboBox*>(QStringLiteral("SessionChoice"))->count(), 1);
}

// The Contest Exchange group's choice back: its session has no contest score to show,
// and the session before it still has.
TEST_F(ContestProgressTest, OnlyASessionWorkedWithADefinitionShowsAScore) {
    work_contact(1);
    program->contests->stop_using();
    work_contact(2);
    ProgressWindow* progress = program->history->open_progress_window();
    QElapsedTimer t;
    t.start();
    while (!progress->charts_ready() && t.elapsed() < 30000) pump(20);
    auto* sessions = progress->findChild<QComboBox*>(QStringLiteral("SessionChoice"));
    auto* score = progress->findChild<QPlainTextEdit*>(QStringLiteral("ContestScore"));
    ASSERT_EQ(sessions->count(), 2);
    EXPECT_EQ(sessions->currentIndex(), 0) << "the newest first";
    EXPECT_FALSE(score->isVisible());
    sessions->setCurrentIndex(1);
    EXPECT_TRUE(score->isVisible());
    EXPECT_TRUE(score->toPlainText().startsWith(QStringLiteral("CQ WW DX Contest: 1 contacts.")))
        << score->toPlainText().toStdString();
}

}  // namespace
