// A Run session worked with a shipped contest definition through the whole program,
// one station at a time or in a pile-up, goes into the history with the definition's
// name and every contact's fields: scored again from the file it gives the live log's
// score, and the Progress window shows it for the session with the field miscopied, or
// says in one line that the definition is no longer found.
#include <gtest/gtest.h>

#include <QCheckBox>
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
#include "fakes/fake_clock.h"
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
    // The box names the contest of the session worked with one.
    EXPECT_FALSE(sessions->itemText(0).contains(QStringLiteral("cq-ww-dx")));
    EXPECT_TRUE(sessions->itemText(1).endsWith(QStringLiteral("Run, 1 contacts, cq-ww-dx")))
        << sessions->itemText(1).toStdString();
    sessions->setCurrentIndex(1);
    EXPECT_TRUE(score->isVisible());
    EXPECT_TRUE(score->toPlainText().startsWith(QStringLiteral("CQ WW DX Contest: 1 contacts.")))
        << score->toPlainText().toStdString();
}

// The whole program with the band on and three callers, its pile-up on a clock the
// test moves, the history in a folder of the test's own.
class ContestPileupProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        set_settings_folder(folder.path());
        ProgramParts parts;
        parts.sound_file_item = false;
        parts.guide = false;
        parts.history_path = folder.filePath(QStringLiteral("history.sqlite"));
        parts.pileup_clock = &clock;
        program.emplace(assemble_program(parts));
        TCWFM& w = *program->window;
        clock.set(w.simulator_state().start_time);
        w.show();
        pump(50);
        w.timer1().stop();  // the pile-up's own polls move it
        w.form()->seSpeed->setValue(40);
        w.form()->edUrCall->setText(QStringLiteral("JA1XYZ"));
        BandWindow* band = program->band->open_window();
        band->findChild<QCheckBox*>(QStringLiteral("cbBandOn"))->setChecked(true);
        band->findChild<QSpinBox*>(QStringLiteral("seBandCallers"))->setValue(3);
        pump(20);
        band->close();
        ContestsWindow* contests = program->contests->open_contests_window();
        ASSERT_TRUE(contests->choose("cq-ww-dx"));
        contests->use_button()->click();
        contests->close();
        QComboBox* mode = w.form()->cbMode;
        mode->setCurrentIndex(kModeRun);
        Q_EMIT mode->activated(kModeRun);
    }
    void TearDown() override {
        if (program) program->window->close();
        program.reset();
        set_settings_folder(run_settings_folder());
    }
    PileupParts& pileup() { return *program->pileup; }
    void until_quiet() {
        for (int i = 0; i < 40000 && !pileup().engine().quiet(); ++i) {
            clock.advance_seconds(0.05);
            pileup().poll();
        }
        ASSERT_TRUE(pileup().engine().quiet());
    }
    // The caller first in line called as `sent` (its own call, or one busted), then
    // its exchange copied as the definition wants it; the contact is logged.
    void work_first_caller(bool bust) {
        until_quiet();
        const Text call = pileup().engine().callers().at(0).call;
        Text sent = call;
        if (bust) sent.back() = sent.back() == u'Q' ? u'X' : u'Q';
        QLineEdit* entry = program->window->form()->edReply;
        // A call one off is answered with the call corrected; sent again all the same,
        // it is taken as it is.
        for (int times = bust ? 2 : 1; times > 0; --times) {
            entry->setText(to_qstring(sent));
            pileup().enter();
            until_quiet();
        }
        const DefinedContest& live = *program->contests->in_use();
        ASSERT_NE(live.drawn(call), nullptr);
        entry->setText(QString::fromStdString(live.rules().copy_of(*live.drawn(call))));
        pileup().enter();
        clock.advance_seconds(0.1);
        pileup().poll();
    }

    QTemporaryDir folder;
    FakeClock clock;
    ModalCloser boxes;  // start-up may warn of a missing file or device
    std::optional<Program> program;
};

TEST_F(ContestPileupProgressTest, APileupsBustedCallIsShownAsMiscopied) {
    program->window->TuneClick();
    work_first_caller(false);
    work_first_caller(true);
    const DefinedContest& live = *program->contests->in_use();
    ASSERT_EQ(live.log().size(), 2u);
    ASSERT_NE(live.log()[1].logged_call, live.log()[1].true_call) << "the second call busted";

    HistoryStore& store = program->history->store();
    const QList<SessionPoint> sessions = history_sessions(store.database(), {});
    ASSERT_EQ(sessions.size(), 1);
    const StoredContestLog stored = stored_contest_log(store.database(), sessions[0].id);
    EXPECT_EQ(stored.contest, "cq-ww-dx");
    ASSERT_EQ(stored.contacts.size(), 2u);
    EXPECT_EQ(stored.contacts[1].logged_call, live.log()[1].logged_call);
    EXPECT_EQ(stored.contacts[1].true_call, live.log()[1].true_call);
    const LogScore want = live.score();
    EXPECT_EQ(score_stored(live.rules(), stored).verified_score, want.verified_score);
    EXPECT_EQ(score_stored(live.rules(), stored).claimed_score, want.claimed_score);

    ProgressWindow* progress = program->history->open_progress_window();
    QElapsedTimer t;
    t.start();
    while (!progress->charts_ready() && t.elapsed() < 30000) pump(20);
    const QString shown =
        progress->findChild<QPlainTextEdit*>(QStringLiteral("ContestScore"))->toPlainText();
    EXPECT_EQ(shown.toStdString(),
              live.rules().definition().title + ": " + score_words(want, live.log()));
    EXPECT_TRUE(shown.endsWith(QStringLiteral("\n2 %1: call miscopied")
                                   .arg(QString::fromStdString(live.log()[1].logged_call))))
        << shown.toStdString();
}

}  // namespace
