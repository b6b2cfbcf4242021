// A contest definition in the pile-up, through the whole program: with the band on and
// four callers, each shipped contest chosen in the Contests window is worked by Demo,
// its callers drawn, copied, logged and scored by the definition; Run takes the
// operator's copy by it. And the operator's own exchange values are there again after
// a restart, with a broken file of them named and left whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <QTemporaryDir>
#include <optional>

#include "app/window_fixture.h"
#include "app/contests/contests_window.h"
#include "fakes/fake_clock.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"

namespace {

using window_test::pump;

// The whole program on the settings in `folder`, its pile-up on `clock` (null: the
// window's own); the run's settings folder again once it is gone.
class ProgramOn {
  public:
    // The folder is set before the program is assembled, so the settings read at start-up come
    // from it, and the history database is put there too. Two programs made one after the other on
    // the same folder therefore act as a restart.
    explicit ProgramOn(const QString& folder, const Clock* clock = nullptr) {
        set_settings_folder(folder);
        ProgramParts parts;
        parts.sound_file_item = false;
        parts.guide = false;
        parts.history_path = QDir(folder).filePath(QStringLiteral("history.sqlite"));
        parts.pileup_clock = clock;
        program_.emplace(assemble_program(parts));
    }
    // The order matters: the window is closed and the program destroyed while the folder is still
    // set, so anything saved on the way out lands there and not in the run's own settings.
    ~ProgramOn() {
        program_->window->close();
        program_.reset();
        set_settings_folder(run_settings_folder());
    }
    Program* operator->() { return &*program_; }
    ContestsWindow* open_contests() {
        // The window is opened as a user would open it, by its menu item. If no item has exactly
        // this text nothing is triggered, so callers check the pointer they get.
        for (QAction* a : program_->window->form()->Tools1->actions())
            if (a->text() == QLatin1String("Contests...")) a->trigger();
        return program_->contests->contests_window();
    }

  private:
    // Declared before program_, so it is destroyed after it and is still there while the program
    // closes.
    ModalCloser boxes_;  // start-up may warn of a missing file or device
    std::optional<Program> program_;
};

// As the operator types into a field of their own exchange.
void type_into(QLineEdit* edit, const QString& text) {
    ASSERT_NE(edit, nullptr);
    edit->setText(text);
    // QLineEdit::setText does not emit textEdited, which Qt keeps for typing by the user, so it is
    // sent by hand.
    Q_EMIT edit->textEdited(text);
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Starts each test with the program on a fresh folder and a clock that the test moves, the band
// switched on with four callers and the Contests window open. The tests let time pass through
// advance, which moves the clock and polls the pile-up; until_quiet is built on it.
class ContestPileupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        program.emplace(folder.path(), &clock);
        TCWFM& w = *(*program)->window;
        clock.set(w.simulator_state().start_time);
        w.show();
        pump(50);
        w.timer1().stop();  // the pile-up's own polls move it
        w.form()->seSpeed->setValue(40);
        BandParts& band = *(*program)->band;
        BandWindow* band_window = band.open_window();
        band_window->findChild<QCheckBox*>(QStringLiteral("cbBandOn"))->setChecked(true);
        band_window->findChild<QSpinBox*>(QStringLiteral("seBandCallers"))->setValue(4);
        pump(20);
        band_window->close();
        ASSERT_TRUE(band.in_sound_path());
        contests = program->open_contests();
        ASSERT_NE(contests, nullptr);
    }
    void TearDown() override { program.reset(); }

    TCWFM& window() { return *(*program)->window; }
    PileupParts& pileup() { return *(*program)->pileup; }
    // Dereferences the contest in use, so one must have been put to use first.
    const DefinedContest& in_use() { return *(*program)->contests->in_use(); }
    // Moves in steps of 0.05 s with a poll after each, so the pile-up sees the time pass gradually
    // and not in one jump: advance(0.1) makes two polls.
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock.advance_seconds(0.05);
            pileup().poll();
        }
    }
    void until_quiet() {
        // At most 2000 steps of 0.05 s, 100 simulated seconds, so a pile-up that never goes quiet
        // fails the test and does not hang it.
        for (int i = 0; i < 2000 && !pileup().engine().quiet(); ++i) advance(0.05);
        ASSERT_TRUE(pileup().engine().quiet());
    }
    void choose_mode(int index) {
        auto* box = window().form()->cbMode;
        box->setCurrentIndex(index);
        // Setting the index from code does not emit activated, which QComboBox sends only for a
        // choice by the user.
        Q_EMIT box->activated(index);
    }
    // The log's last line holds the call and every field the station sent.
    void expect_logged_with_fields(const Text& call) {
        // The same contact is looked at in three places, and the last entry of each must be this
        // one: the contest's log, the log list in the window and the engine's contacts.
        ASSERT_FALSE(in_use().log().empty());
        const ScoredContact& c = in_use().log().back();
        EXPECT_EQ(c.logged_call, text_to_utf8(call));
        EXPECT_EQ(c.true_call, text_to_utf8(call));
        auto* log = window().form()->lbLog;
        ASSERT_GT(log->count(), 0);
        const QString line = log->item(log->count() - 1)->text();
        // Blanks on both sides keep a call from matching inside a longer one. The fields below
        // have only the blank in front, as a value may end the line.
        EXPECT_TRUE(line.contains(QLatin1Char(' ') + to_qstring(call) + QLatin1Char(' '))) << line.toStdString();
        for (const FieldValue& f : c.truth.fields)
            EXPECT_TRUE(line.contains(QLatin1Char(' ') + QString::fromStdString(f.value))) << line.toStdString();
        const ContactCheck& check = pileup().engine().contacts().back();
        EXPECT_EQ(check.verdict, Verdict::kCorrect);
        EXPECT_EQ(text_to_utf8(check.defined_exchange), text_to_utf8(log_fields_of(c.truth)));
        const QString title = QString::fromStdString(in_use().rules().definition().title);
        EXPECT_TRUE(window().panel_text(2).startsWith(QLatin1Char(' ') + title + QStringLiteral(": claimed ")))
            << window().panel_text(2).toStdString();
    }
    // Joins the values with one blank between them: ANN and OH give "ANN OH".
    static Text log_fields_of(const DrawnStation& s) {
        std::string out;
        for (const FieldValue& f : s.fields) out += (out.empty() ? "" : " ") + f.value;
        return text_from_utf8(out);
    }

    // The folder and the clock stand before program, so they outlive it; the program is handed a
    // pointer to this clock.
    QTemporaryDir folder;
    FakeClock clock;
    std::optional<ProgramOn> program;
    ContestsWindow* contests = nullptr;
};

TEST_F(ContestPileupTest, DemoWorksEachShippedContestsPileUp) {
    choose_mode(kModeDemo);
    for (int i = 0; i < contests->list()->count(); ++i) {
        contests->list()->setCurrentRow(i);
        SCOPED_TRACE(contests->chosen());
        contests->use_button()->click();
        ASSERT_NE((*program)->contests->in_use(), nullptr);
        // Its callers come from the definition from this CQ on.
        window().TuneClick();
        ASSERT_TRUE(pileup().running());
        // Up to 6000 steps, 300 simulated seconds, for the first contact. The loop ends with the
        // step that logs it, so the log must then hold exactly one.
        for (int n = 0; n < 6000 && in_use().log().empty(); ++n) advance(0.05);
        ASSERT_EQ(in_use().log().size(), 1u);
        for (const PileupCaller& c : pileup().engine().callers())
            EXPECT_NE(in_use().drawn(c.call), nullptr) << text_to_utf8(c.call);
        expect_logged_with_fields(text_from_utf8(in_use().log().back().true_call));
    }
}

TEST_F(ContestPileupTest, RunTakesTheOperatorsCopyByTheDefinition) {
    ASSERT_TRUE(contests->choose("arrl-sweepstakes"));
    contests->use_button()->click();
    choose_mode(kModeRun);
    window().TuneClick();
    until_quiet();
    ASSERT_EQ(pileup().engine().phase(), PileupEngine::Phase::kPicking);
    // Taken by value, so the call is still at hand for the later checks whatever happens to the
    // engine's list of callers.
    const PileupCaller target = pileup().engine().callers().at(0);
    QLineEdit* entry = window().form()->edReply;
    entry->setText(to_qstring(target.call));
    // What enter does with the entry depends on the phase: while picking it is taken as a call,
    // while working as the copied exchange.
    pileup().enter();
    ASSERT_EQ(pileup().engine().phase(), PileupEngine::Phase::kWorking);
    EXPECT_EQ(window().form()->txReply->text(), QStringLiteral("Nr Prec Ck Sect >"));
    until_quiet();
    const DrawnStation* sent = in_use().drawn(target.call);
    ASSERT_NE(sent, nullptr);
    const std::string copy = in_use().rules().copy_of(*sent);
    // A field miscopied: it is asked for again, and nothing is logged.
    entry->setText(QStringLiteral("Q") + QString::fromStdString(copy));
    pileup().enter();
    EXPECT_EQ(window().form()->lbLog->count(), 0);
    EXPECT_TRUE(in_use().log().empty());
    until_quiet();
    entry->setText(QString::fromStdString(copy));
    pileup().enter();
    advance(0.1);
    ASSERT_EQ(window().form()->lbLog->count(), 1);
    expect_logged_with_fields(target.call);
    EXPECT_EQ(in_use().score().claimed_score, in_use().score().verified_score);
    // Claimed and verified would also agree at 0, so the contact must have counted for something.
    EXPECT_GT(in_use().score().claimed_score, 0);
}

// The operator's own values given in the window go out as their exchange in the
// pile-up; back on the Contest Exchange choice the usual one goes again.
TEST_F(ContestPileupTest, RunSendsTheOperatorsOwnExchangeGivenInTheWindow) {
    // Registers itself as the pile-up's observer and takes itself off when destroyed. As a local
    // of the test it goes before TearDown resets the program, so the parts it refers to still
    // exist then.
    struct Sends final : PileupObserver {
        explicit Sends(PileupParts& parts) : parts(parts) { parts.set_observer(this); }
        ~Sends() override { parts.set_observer(nullptr); }
        void operator_sent(const Text& text) override { texts.push_back(text); }
        PileupParts& parts;
        std::vector<Text> texts;
    } sends(pileup());
    ASSERT_TRUE(contests->choose("cwops-cwt"));
    // Typed in small letters but expected on the air as ANN, in capitals.
    type_into(contests->my_field("name"), QStringLiteral("ann"));
    type_into(contests->my_field("nr"), QStringLiteral("77"));
    contests->use_button()->click();
    choose_mode(kModeRun);
    window().TuneClick();
    until_quiet();
    ASSERT_EQ(pileup().engine().phase(), PileupEngine::Phase::kPicking);
    const PileupCaller target = pileup().engine().callers().at(0);
    window().form()->edReply->setText(to_qstring(target.call));
    pileup().enter();
    ASSERT_FALSE(sends.texts.empty());
    EXPECT_EQ(sends.texts.back(), target.call + u" ANN 77");

    contests->back_button()->click();
    EXPECT_EQ(pileup().engine().operator_exchange(), u"5NN 001");
}

TEST(ContestExchangesKept, TheOperatorsValuesAreThereAgainAfterARestart) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The inner block destroys this program before the second one is made, so what the second
        // one shows must have come from the folder.
        ProgramOn program(folder.path());
        ContestsWindow* contests = program.open_contests();
        ASSERT_NE(contests, nullptr);
        // One put to use, one only typed.
        ASSERT_TRUE(contests->choose("naqp"));
        // Plain setText sends no textEdited, so these two values have to be kept by the click on
        // the use button. The k1usn-sst name is typed with no click after it, so there the edit
        // alone has to be enough.
        contests->my_field("name")->setText(QStringLiteral("ann"));
        contests->my_field("loc")->setText(QStringLiteral("oh"));
        contests->use_button()->click();
        ASSERT_TRUE(contests->choose("k1usn-sst"));
        type_into(contests->my_field("name"), QStringLiteral("bob"));
    }
    ProgramOn program(folder.path());
    ContestsWindow* contests = program.open_contests();
    ASSERT_NE(contests, nullptr);
    EXPECT_EQ(contests->notice_text(), QString());
    struct Case {
        const char* contest;
        const char* field;
        const char* value;
    } cases[] = {
        {"naqp", "name", "ANN"}, {"naqp", "loc", "OH"}, {"k1usn-sst", "name", "BOB"},
        {"k1usn-sst", "loc", "CT"},  // never given: the definition's own
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.contest) + "." + c.field);
        ASSERT_TRUE(contests->choose(c.contest));
        ASSERT_NE(contests->my_field(c.field), nullptr);
        EXPECT_EQ(contests->my_field(c.field)->text(), QString::fromLatin1(c.value));
    }
}

TEST(ContestExchangesKept, ABrokenFileIsNamedAndLosesNothing) {
    const QByteArray band_cfg = "band=off\nsnr=12\n";
    // In the first file one line cannot be understood, yet the good one is used and the new value
    // is added at the end. The second is 200 * 1024 = 204800 bytes and is refused for its size:
    // nothing is taken from it, and it must not be replaced by the one value typed.
    struct Case {
        const char* name;
        QByteArray file;
        const char* says;
        bool rewritten;  // the value typed is added; else the file stays as it was
        const char* naqp_name;
    } cases[] = {
        {"a line not understood", "naqp.name=ANN\nthis is not a setting\n",
         "contests.cfg, line 2: \"this is not a setting\" is not understood", true, "ANN"},
        {"too large", QByteArray(200 * 1024, 'x'), "contests.cfg was not read (it is too large", false,
         "DAVE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString path = QDir(folder.path()).filePath(QStringLiteral("contests.cfg"));
        write_bytes(path, c.file);
        // A band.cfg with a value of its own is put beside the file, so the end of the test can
        // look for that value after contests.cfg has been dealt with.
        write_bytes(QDir(folder.path()).filePath(QStringLiteral("band.cfg")), band_cfg);
        {
            ProgramOn program(folder.path());
            ContestsWindow* contests = program.open_contests();
            ASSERT_NE(contests, nullptr);
            EXPECT_TRUE(contests->notice_text().startsWith(QString::fromLatin1(c.says)))
                << contests->notice_text().toStdString();
            ASSERT_TRUE(contests->choose("naqp"));
            EXPECT_EQ(contests->my_field("name")->text(), QString::fromLatin1(c.naqp_name));
            ASSERT_TRUE(contests->choose("cq-ww-dx"));
            type_into(contests->my_field("zone"), QStringLiteral("14"));
        }
        // Read only after the block above has destroyed the program, so anything it saves while
        // closing is in the file.
        const QByteArray after = file_bytes(path);
        if (c.rewritten)
            EXPECT_EQ(after, c.file + "cq-ww-dx.zone=14\n");
        else
            EXPECT_EQ(after, c.file);
        // The band's own settings are the band's: nothing of this file reaches them.
        EXPECT_TRUE(file_bytes(QDir(folder.path()).filePath(QStringLiteral("band.cfg"))).contains("snr=12"));
    }
}

}  // namespace
