// Pile-ups through the real window, offscreen, on a clock the test moves: a scripted
// operator who reads the engine's truth works ten contacts of a four-caller pile-up
// in each contest type with the entry's own keys and Enter; a Run with part calls, "?"
// and a call busted on purpose ends in a log check that shows it; and with Callers at
// 1 Tune is the one-station simulator's as before.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSpinBox>

#include "app/history_db.h"
#include "app/window_fixture.h"
#include "band/band.h"
#include "app/band/band_window.h"
#include "contest/exchange_rules.h"
#include "contest/qso_engine.h"
#include "contest/station_tuning.h"
#include "fakes/fake_clock.h"
#include "fakes/virtual_wave_out.h"
#include "app/guide/guide_window.h"
#include "app/pileup/log_check_window.h"
#include "app/pileup/pileup_parts.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/window/contest_parts.h"
#include "app/window/keyer_parts.h"

namespace {

using window_test::pump;

// A band of the test's own, open on a device that takes each block at once, with the
// pile-up's settings.
struct TestBand final : PileupBand {
    explicit TestBand(EventPump& pump) : band(device, pump, BandConditions{}) {
        band.open([] {});
    }
    ~TestBand() override { band.close(); }
    Band* heard_band() const override { return on ? &band : nullptr; }
    int callers() const override { return callers_setting; }
    int lid_percent() const override { return 0; }
    double level_spread_db() const override { return 6; }
    Text cq_text() const override { return cq; }
    bool logger_keys() const override { return loggers_keys; }
    VirtualWaveOut device;
    Text cq;  // empty: the usual CQ
    bool loggers_keys = false;
    mutable Band band;
    int callers_setting = 4;
    bool on = true;
};

// The operator's own sends, as the pile-up tells them.
struct Sends final : PileupObserver {
    void operator_sent(const Text& text) override { texts.push_back(text); }
    std::vector<Text> texts;
};

// The exchange as an operator types it, in an order that is accepted only once
// complete: digits typed first could count alone as the serial (which the rules
// accept in every contest type) before the county came.
QString typed_copy(int type, const Text& serial, const Text& county) {
    if (type == kCaCounty || type == kCaCountyState) return to_qstring(county + serial);
    if (type == kTxCounty || type == kTxCountyState) return to_qstring(county + u"599");
    return to_qstring(serial);
}

class PileupWindowTest : public window_test::MainWindowTest {
  protected:
    void TearDown() override {
        pileup.reset();
        band.reset();
        MainWindowTest::TearDown();
    }
    // The band on with `callers` callers, and the pile-up on the test's clock.
    void attach(int callers) {
        band = std::make_unique<TestBand>(w->keyer_parts().pump);
        band->callers_setting = callers;
        clock = std::make_unique<FakeClock>(w->simulator_state().start_time);
        pileup = std::make_unique<PileupParts>(*w, *band, *clock);
        pileup->set_observer(&sends);
        QApplication::setActiveWindow(w.get());
        w->form()->edReply->setFocus();
        pump(20);
    }
    PileupEngine& engine() { return pileup->engine(); }
    // As the operator chooses a mode in the box.
    void choose_mode(int index) {
        auto* box = child<QComboBox>("cbMode");
        box->setCurrentIndex(index);
        Q_EMIT box->activated(index);
    }
    void advance(double seconds) {
        for (double t = 0; t < seconds; t += 0.05) {
            clock->advance_seconds(0.05);
            pileup->poll();
        }
    }
    // Until nobody sends and nobody is about to.
    void until_quiet() {
        for (int i = 0; i < 2000 && !engine().quiet(); ++i) advance(0.05);
        ASSERT_TRUE(engine().quiet());
    }
    // Types into the entry with its own keys: a blank becomes "?", as ever.
    void type_keys(const QString& text) {
        for (QChar c : text) {
            const int key = c.isLetter()            ? Qt::Key_A + (c.toUpper().unicode() - 'A')
                            : c == QLatin1Char(' ') ? int{Qt::Key_Space}
                                                    : int{c.unicode()};
            window_test::press_key(key, Qt::NoModifier, QString(c));
        }
    }
    void press(int key) { window_test::press_key(key); }
    std::vector<Text> calls() {
        std::vector<Text> out;
        for (const PileupCaller& c : engine().callers()) out.push_back(c.call);
        return out;
    }

    std::unique_ptr<TestBand> band;
    std::unique_ptr<FakeClock> clock;
    std::unique_ptr<PileupParts> pileup;
    Sends sends;
};

TEST_F(PileupWindowTest, AScriptedOperatorWorksTenContactsInEachContestType) {
    for (int type = kRstSerial; type <= kCaCountyState; ++type) {
        SCOPED_TRACE(type);
        open_window();
        attach(4);
        child<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>()[type]->click();
        w->form()->edReply->setFocus();
        press(Qt::Key_F2);
        EXPECT_EQ(sends.texts.back(), u"CQ TEST QX0DAH");
        EXPECT_EQ(engine().phase(), PileupEngine::Phase::kCq);
        EXPECT_FALSE(child<QComboBox>("cbMode")->isEnabled());
        auto* log = child<QListWidget>("lbLog");
        const int before = log->count();
        for (int n = 1; n <= 10; ++n) {
            until_quiet();
            ASSERT_EQ(engine().phase(), PileupEngine::Phase::kPicking);
            const PileupCaller target = engine().callers().at(n % engine().callers().size());
            type_keys(to_qstring(target.call));
            EXPECT_EQ(engine().phase(), PileupEngine::Phase::kPicking);  // typed only
            press(Qt::Key_Return);
            EXPECT_EQ(sends.texts.back(),
                      target.call + u" 5NN " +
                          to_text(QStringLiteral("%1").arg(before + n, 3, 10, QLatin1Char('0'))));
            ASSERT_EQ(engine().phase(), PileupEngine::Phase::kWorking)
                << n << " " << w->form()->edReply->text().toStdString() << " "
                << text_to_utf8(target.call);
            EXPECT_EQ(w->form()->txReply->text(), QStringLiteral("Exchange >"));
            until_quiet();
            type_keys(typed_copy(type, target.serial, target.county));
            advance(0.1);
            EXPECT_EQ(log->count(), before + n - 1);  // typed only
            press(Qt::Key_Return);
            EXPECT_EQ(sends.texts.back(), u"TU QX0DAH");
            ASSERT_EQ(log->count(), before + n)
                << w->form()->edReply->text().toStdString() << " " << text_to_utf8(target.county)
                << " " << text_to_utf8(target.serial) << " " << phase_name(engine().phase());
            const ContactCheck& c = engine().contacts().back();
            EXPECT_EQ(c.verdict, Verdict::kCorrect);
            EXPECT_EQ(to_text(log->item(log->count() - 1)->text()),
                      log_line(c.number, w->contest_parts().view.short_time(c.time), target.call,
                               target.county, target.serial, type));
            EXPECT_EQ(to_text(w->panel_text(0)),
                      progress_text(c.number, c.time - w->simulator_state().start_time,
                                    contest_minutes_left(c.time, w->simulator_state().start_time)));
            advance(0.2);
        }
    }
}

// With the loggers' keys on, F1 to F8 send the loggers' messages in a pile-up, each
// through the pile-up as anything sent, and a contact is worked with them alone; F11
// opens the guide then. With the option off F1 opens the guide and F8 sends nothing.
TEST_F(PileupWindowTest, TheLoggersKeysSendTheirMessagesInAPileUp) {
    attach_users_guide(*w);
    attach(4);
    band->loggers_keys = true;
    band->cq = u"CQ <call>";
    press(Qt::Key_F1);
    ASSERT_TRUE(pileup->running());
    EXPECT_EQ(sends.texts.back(), u"CQ QX0DAH");
    until_quiet();
    const PileupCaller target = engine().callers().at(0);
    using Phase = PileupEngine::Phase;
    struct Step {
        const char* name;
        int key;
        QString typed;  // into the emptied entry first, if not empty
        Text sent;
        Phase after;
    } steps[] = {
        {"F5 his call, as typed", Qt::Key_F5, to_qstring(target.call), target.call,
         Phase::kWorking},
        {"F2 the exchange", Qt::Key_F2, {}, u"5NN 001", Phase::kWorking},
        {"F8 again", Qt::Key_F8, {}, u"AGN", Phase::kWorking},
        {"F7 a question", Qt::Key_F7, {}, u"?", Phase::kWorking},
        {"F4 my call", Qt::Key_F4, {}, u"QX0DAH", Phase::kWorking},
        {"F5 his call, working", Qt::Key_F5, {}, target.call, Phase::kWorking},
        {"F3 TU logs the copy", Qt::Key_F3, to_qstring(target.serial), u"TU QX0DAH",
         Phase::kSignOff},
        {"F1 the CQ again", Qt::Key_F1, {}, u"CQ QX0DAH", Phase::kCq},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        until_quiet();
        if (!step.typed.isEmpty()) {
            w->form()->edReply->clear();
            type_keys(step.typed);
        }
        const std::size_t before = sends.texts.size();
        press(step.key);
        ASSERT_EQ(sends.texts.size(), before + 1);
        EXPECT_EQ(sends.texts.back(), step.sent);
        EXPECT_EQ(engine().phase(), step.after);
    }
    ASSERT_EQ(engine().contacts().size(), 1u);
    EXPECT_EQ(engine().contacts().back().verdict, Verdict::kCorrect);
    EXPECT_EQ(w->findChild<GuideWindow*>(), nullptr);  // F1 was the CQ each time
    press(Qt::Key_F11);
    pump(20);
    ASSERT_NE(w->findChild<GuideWindow*>(), nullptr);
    EXPECT_TRUE(w->findChild<GuideWindow*>()->isVisible());
    w->findChild<GuideWindow*>()->close();
    QApplication::setActiveWindow(w.get());
    w->form()->edReply->setFocus();
    pump(20);

    // Off: the window's own keys, as without the option.
    band->loggers_keys = false;
    until_quiet();
    const std::size_t before = sends.texts.size();
    press(Qt::Key_F8);
    press(Qt::Key_F4);
    EXPECT_EQ(sends.texts.size(), before);
    EXPECT_TRUE(w->form()->edReply->text().endsWith(QLatin1Char('?')));
    press(Qt::Key_F2);
    ASSERT_EQ(sends.texts.size(), before + 1);
    EXPECT_EQ(sends.texts.back(), u"CQ QX0DAH");
}

TEST_F(PileupWindowTest, ARunWithPartsAndQueriesEndsInALogCheckWithABustedCall) {
    attach(4);
    press(Qt::Key_F2);
    until_quiet();
    // "?" alone (the space bar, then Enter): all of them call again.
    int repeats = engine().stats().repeats;
    type_keys(QStringLiteral(" "));
    EXPECT_EQ(engine().stats().repeats, repeats);  // typed only
    press(Qt::Key_Return);
    EXPECT_EQ(sends.texts.back(), u"?");
    EXPECT_EQ(engine().stats().repeats, repeats + int(engine().callers().size()));
    until_quiet();
    // A part of a call and "?": only those whose call holds it.
    const PileupCaller first = engine().callers().at(0);
    const QString part = to_qstring(first.call.substr(0, 3));
    int holding = 0;
    for (const Text& c : calls()) holding += c.find(first.call.substr(0, 3)) != Text::npos;
    repeats = engine().stats().repeats;
    type_keys(part + QStringLiteral(" "));
    press(Qt::Key_Return);
    EXPECT_EQ(engine().stats().repeats, repeats + holding);
    EXPECT_EQ(w->form()->edReply->text(), part);
    until_quiet();
    // The rest of the call, sent: picked.
    type_keys(to_qstring(first.call.substr(3)));
    press(Qt::Key_Return);
    ASSERT_NE(engine().worked(), nullptr);
    ASSERT_EQ(engine().worked()->id, first.id);
    until_quiet();
    press(Qt::Key_F6);
    EXPECT_EQ(sends.texts.back(), u"AGN?");
    until_quiet();
    press(Qt::Key_F5);
    EXPECT_EQ(sends.texts.back(), first.call + u" 5NN 001");
    until_quiet();
    type_keys(to_qstring(first.serial));
    press(Qt::Key_Return);
    advance(0.1);
    ASSERT_EQ(engine().contacts().size(), 1u);

    // The next: a call one character off, sent with Enter; corrected; sent again.
    advance(3);
    until_quiet();
    const PileupCaller second = engine().callers().at(0);
    Text busted = second.call;
    busted.back() = busted.back() == u'Q' ? u'X' : u'Q';
    type_keys(to_qstring(busted));
    EXPECT_EQ(engine().phase(), PileupEngine::Phase::kPicking);
    press(Qt::Key_Return);
    EXPECT_EQ(sends.texts.back(), busted + u" 5NN 002");
    EXPECT_EQ(engine().stats().corrections, 1);
    until_quiet();
    press(Qt::Key_Return);
    ASSERT_EQ(engine().phase(), PileupEngine::Phase::kWorking);
    until_quiet();
    type_keys(to_qstring(second.serial));
    press(Qt::Key_Return);
    advance(0.1);
    ASSERT_EQ(engine().contacts().size(), 2u);
    EXPECT_TRUE(child<QListWidget>("lbLog")->item(1)->text().contains(to_qstring(busted)));

    // Another mode: the pile-up stops and the log check shows what it found.
    child<QAbstractButton>("Button17")->click();
    choose_mode(kModeSnp);
    pump(20);
    EXPECT_FALSE(pileup->running());
    LogCheckWindow* check = pileup->log_check();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_FALSE(check->isModal());
    EXPECT_EQ(check->summary(), QStringLiteral("Raw: 2 contacts. Verified: 1. Busted calls: 1, "
                                               "wrong exchanges: 0, not in their log: 0."));
    const QStringList lines = check->lines().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("correct")));
    EXPECT_TRUE(lines[1].contains(to_qstring(busted)));
    EXPECT_TRUE(lines[1].contains(to_qstring(second.call)));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("busted call")));
    // It stays open beside the window, and the menu brings it back.
    check->close();
    w->findChild<QAction*>("LogCheck1")->trigger();
    EXPECT_TRUE(pileup->log_check()->isVisible());
}

TEST_F(PileupWindowTest, TheRobotTextShowsEachCallerAsItSends) {
    attach(4);
    press(Qt::Key_F2);
    until_quiet();
    ASSERT_EQ(engine().phase(), PileupEngine::Phase::kPicking);
    const QString shown = robot->robot_text();
    for (const PileupCaller& c : engine().callers())
        EXPECT_TRUE(shown.contains(to_qstring(c.calling_text()))) << shown.toStdString();
    // A contact: from the call sent on, the station worked and what it sends.
    const PileupCaller target = engine().callers().at(0);
    type_keys(to_qstring(target.call));
    press(Qt::Key_Return);
    until_quiet();
    EXPECT_TRUE(robot->robot_text().contains(to_qstring(target.reply)))
        << robot->robot_text().toStdString();
    EXPECT_FALSE(robot->robot_text().contains(to_qstring(engine().callers().at(1).call)));
}

TEST_F(PileupWindowTest, WithOneCallerTuneIsTheOneStationSimulators) {
    attach(1);
    press(Qt::Key_F2);
    EXPECT_EQ(engine().phase(), PileupEngine::Phase::kIdle);
    EXPECT_EQ(w->simulator_state().qso_state, 3);
    EXPECT_FALSE(w->simulator_state().station_call.empty());
    EXPECT_TRUE(sends.texts.empty());
}

TEST_F(PileupWindowTest, DemoWorksThePileUpByItself) {
    attach(4);
    choose_mode(kModeDemo);
    pump(20);
    EXPECT_TRUE(pileup->running());
    advance(300);
    EXPECT_GE(engine().contacts().size(), 5u);
    for (const ContactCheck& c : engine().contacts()) EXPECT_EQ(c.verdict, Verdict::kCorrect);
    EXPECT_EQ(child<QListWidget>("lbLog")->count(), int(engine().contacts().size()));
}

// The program as main() puts it together, the pile-up on the test's clock: the Band
// window's own controls turn the band on with four callers, the pile-up plays in that
// band, and its contacts reach the history.
class AssembledPileupTest : public PileupWindowTest {
  protected:
    void TearDown() override {
        pileup.reset();
        band_port.reset();
        band_parts.reset();
        PileupWindowTest::TearDown();
    }
    void assemble() {
        MainWindowTest::TearDown();
        set_settings_folder(settings_folder.path());
        QFile settings(settings_file_path());
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly | QIODevice::Truncate));
        settings.write("QX0DAH\r\n20\r\n700\r\n");
        settings.close();
        clock = std::make_unique<FakeClock>();
        ProgramParts parts;
        parts.sound_file_item = false;
        parts.guide = false;
        parts.history_path = history_path();
        parts.pileup_clock = clock.get();
        ModalCloser start_up_boxes;
        Program program = assemble_program(parts);
        w = std::move(program.window);
        robot = program.robot_window;
        history = std::move(program.history);
        band_parts = std::move(program.band);
        band_port = std::move(program.pileup_band);
        pileup = std::move(program.pileup);
        ASSERT_NE(pileup, nullptr);
        clock->set(w->simulator_state().start_time);
        w->show();
        pump(50);
        w->timer1().stop();
    }
    QString history_path() const {
        return settings_folder.filePath(QStringLiteral("history.sqlite"));
    }

    std::unique_ptr<BandParts> band_parts;
    std::unique_ptr<BandForPileup> band_port;
};

TEST_F(AssembledPileupTest, CallersSetInTheBandWindowBringAPileUpThatTheHistoryKeeps) {
    assemble();
    ASSERT_FALSE(pileup->takes_over());  // the band is off: one station at a time
    w->findChild<QAction*>("BandConditions1")->trigger();
    BandWindow* band_window = band_parts->window();
    ASSERT_NE(band_window, nullptr);
    auto* callers = band_window->findChild<QSpinBox*>("seBandCallers");
    auto* lids = band_window->findChild<QSpinBox*>("seBandLids");
    ASSERT_NE(callers, nullptr);
    ASSERT_NE(lids, nullptr);
    EXPECT_EQ(callers->value(), 1);
    EXPECT_EQ(lids->value(), 0);
    band_window->findChild<QCheckBox*>("cbBandOn")->setChecked(true);
    callers->setValue(4);
    pump(20);
    ASSERT_TRUE(band_parts->in_sound_path());
    EXPECT_EQ(band_parts->settings().callers, 4);
    band_window->close();
    QApplication::setActiveWindow(w.get());
    w->form()->edReply->setFocus();
    pump(20);

    // The CQ: the band's own stream carries the callers.
    press(Qt::Key_F2);
    ASSERT_EQ(engine().phase(), PileupEngine::Phase::kCq);
    until_quiet();
    ASSERT_EQ(engine().phase(), PileupEngine::Phase::kPicking);
    ASSERT_GE(engine().callers().size(), 2u);
    // A part of a call and "?": only those whose call holds it call again.
    const PileupCaller first = engine().callers().at(0);
    int holding = 0;
    for (const Text& c : calls()) holding += c.find(first.call.substr(0, 2)) != Text::npos;
    int repeats = engine().stats().repeats;
    type_keys(to_qstring(first.call.substr(0, 2)) + QStringLiteral(" "));
    press(Qt::Key_Return);
    EXPECT_EQ(engine().stats().repeats, repeats + holding);
    until_quiet();
    type_keys(to_qstring(first.call.substr(2)));
    press(Qt::Key_Return);
    ASSERT_NE(engine().worked(), nullptr);
    ASSERT_EQ(engine().worked()->id, first.id);
    until_quiet();
    type_keys(to_qstring(first.serial));
    press(Qt::Key_Return);
    advance(0.1);
    ASSERT_EQ(engine().contacts().size(), 1u);

    // The next, its call busted on purpose: sent twice with Enter, it is taken.
    advance(3);
    until_quiet();
    const PileupCaller second = engine().callers().at(0);
    Text busted = second.call;
    busted.back() = busted.back() == u'Q' ? u'X' : u'Q';
    type_keys(to_qstring(busted));
    press(Qt::Key_Return);
    until_quiet();
    press(Qt::Key_Return);
    ASSERT_EQ(engine().phase(), PileupEngine::Phase::kWorking);
    until_quiet();
    type_keys(to_qstring(second.serial));
    press(Qt::Key_Return);
    advance(0.1);
    ASSERT_EQ(engine().contacts().size(), 2u);

    // Another mode ends it, and the log check shows the busted call.
    child<QAbstractButton>("Button17")->click();
    choose_mode(kModeSnp);
    pump(20);
    LogCheckWindow* check = pileup->log_check();
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->isVisible());
    EXPECT_EQ(check->summary(), QStringLiteral("Raw: 2 contacts. Verified: 1. Busted calls: 1, "
                                               "wrong exchanges: 0, not in their log: 0."));

    // The history holds the session with its callers, and each contact's truth and verdict.
    pileup.reset();
    band_port.reset();
    band_parts.reset();
    history.reset();
    using history_test::rows;
    EXPECT_EQ(rows(history_path(), QStringLiteral("SELECT s.mode, p.callers FROM sessions s JOIN"
                                                  " pileup_sessions p ON p.session_id = s.id")),
              (QList<QStringList>{{"Run", "4"}}));
    EXPECT_EQ(rows(history_path(), QStringLiteral("SELECT c.call, t.true_call, t.verdict FROM"
                                                  " contacts c JOIN pileup_contacts t ON"
                                                  " t.contact_id = c.id ORDER BY c.id")),
              (QList<QStringList>{{to_qstring(first.call), to_qstring(first.call), "correct"},
                                  {to_qstring(busted), to_qstring(second.call), "busted call"}}));
}

}  // namespace
