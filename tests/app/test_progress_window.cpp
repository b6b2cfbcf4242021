// The history on the real main window: "Progress..." at the end of the Tools menu,
// the Progress window over a known history, a history file that cannot be used,
// and whole Run sessions played through the window and then seen in its charts.
#include <gtest/gtest.h>

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QHorizontalBarSeries>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QListWidget>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTextStream>
#include <QToolTip>

#include "app/disk_full.h"
#include "app/window_fixture.h"
#include "history/history_queries.h"
#include "history/history_store.h"
#include "history/progress_window.h"
#include "history/recorder.h"
#include "history/window_recording.h"
#include "qt_text.h"
#include "tools/fixtures/sample_history.h"
#include "ui_newmorse.h"

namespace {

using window_test::pump;

class ProgressTest : public window_test::MainWindowTest {
  protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        ASSERT_TRUE(history_folder.isValid());
        attach();
    }
    void TearDown() override {
        progress.reset();
        MainWindowTest::TearDown();
    }
    void attach(const QString& path = {}) {
        progress = std::make_unique<ProgressHistory>(
            *w, path.isEmpty() ? history_folder.filePath(QStringLiteral("history.sqlite")) : path);
    }
    ProgressWindow* open_progress() {
        ModalCloser boxes;
        ProgressWindow* window = progress->open_progress_window();
        pump(20);
        return window;
    }
    template <class T>
    T* in_progress(const char* name) {
        T* c = progress->progress_window()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // The bars of a chart, with their categories as the axis shows them, first
    // category first.
    QList<std::pair<QString, int>> bars(const char* chart_name) {
        QList<std::pair<QString, int>> result;
        QChart* chart = in_progress<QChartView>(chart_name)->chart();
        auto* series = qobject_cast<QAbstractBarSeries*>(chart->series().value(0));
        if (!series || series->barSets().isEmpty()) return result;
        QBarCategoryAxis* axis = nullptr;
        for (QAbstractAxis* a : series->attachedAxes())
            if (auto* c = qobject_cast<QBarCategoryAxis*>(a)) axis = c;
        if (!axis) return result;
        QBarSet* set = series->barSets().first();
        for (int i = 0; i < set->count(); ++i)
            result.append({axis->at(i), static_cast<int>(set->at(i))});
        return result;
    }

    QTemporaryDir history_folder;
    std::unique_ptr<ProgressHistory> progress;
};

// The whole program, as main() puts it together: the items the band, the pile-up and
// the drills add still come before "Progress...", and its key still reaches it.
TEST(WholeProgram, ProgressItemEndsTheToolsMenu) {
    window_test::WholeProgram program;
    QStringList items;
    for (QAction* a : program->window->form()->Tools1->actions())
        if (!a->isSeparator()) items << a->text();
    for (const char* item : {"Band Conditions...", "Log Check...", "Drills..."})
        EXPECT_TRUE(items.contains(QLatin1String(item))) << item;
    EXPECT_EQ(items.value(items.size() - 1), QStringLiteral("Progress..."))
        << items.join(QStringLiteral(", ")).toStdString();
    EXPECT_EQ(program->window->form()->Tools1->actions().last(), program->history->action());
}

TEST_F(ProgressTest, ProgressItemEndsTheToolsMenu) {
    Ui::TCWFM& ui = *w->form();
    QAction* item = ui.Tools1->actions().last();
    EXPECT_EQ(item, progress->action());
    EXPECT_EQ(item->text(), "Progress...");
    EXPECT_EQ(item->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    EXPECT_EQ(item->toolTip(), "Your sessions, rates and copy statistics");
    // Ctrl+P was free: nothing else in the window answers to it.
    int taken = 0;
    for (QAction* a : w->findChildren<QAction*>())
        if (a->shortcut() == QKeySequence(QStringLiteral("Ctrl+P"))) ++taken;
    EXPECT_EQ(taken, 1);

    // The hint shows only while hints are on, like the window's other hints.
    QToolTip::hideText();
    item->hover();
    EXPECT_TRUE(QToolTip::text().isEmpty()) << QToolTip::text();
    ui.ShowHideHints1->trigger();
    ASSERT_TRUE(w->hints_on());
    item->hover();
    EXPECT_EQ(QToolTip::text(), "Your sessions, rates and copy statistics");
    QToolTip::hideText();

    // The key opens the window, which leaves the main window usable.
    ui.edReply->setFocus();
    window_test::press_key(Qt::Key_P, Qt::ControlModifier);
    pump(20);
    ProgressWindow* window = progress->progress_window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    // Resizable: no fixed size.
    EXPECT_LT(window->minimumWidth(), window->maximumWidth());
    EXPECT_LT(window->minimumHeight(), window->maximumHeight());
}

TEST_F(ProgressTest, EmptyHistorySaysHowToStart) {
    open_progress();
    auto* pages = in_progress<QStackedWidget>("");
    ASSERT_NE(pages, nullptr);
    auto* text = in_progress<QLabel>("GettingStarted");
    EXPECT_EQ(pages->currentWidget(), text);
    EXPECT_EQ(text->text(), QLatin1String(kProgressGettingStarted));
}

TEST_F(ProgressTest, EveryControlIsNamedForScreenReaders) {
    write_sample_history(progress->store(), SampleHistory{3, 5, 1, 7, 46000.0});
    ProgressWindow* window = open_progress();
    int checked = 0;
    for (QWidget* c : window->findChildren<QWidget*>()) {
        if (!c->isVisibleTo(window) || c->focusPolicy() == Qt::NoFocus) continue;
        // The parts of a combo box or list speak for it.
        if (c->parentWidget() && (qobject_cast<QComboBox*>(c->parentWidget()) ||
                                  qobject_cast<QAbstractScrollArea*>(c->parentWidget())))
            continue;
        EXPECT_FALSE(c->accessibleName().isEmpty())
            << c->metaObject()->className() << " " << c->objectName().toStdString();
        ++checked;
    }
    EXPECT_GE(checked, 9);  // three choices, two buttons, four charts, the list
    for (const char* chart : {"Rate per session", "Contacts per 10 minutes", "Seconds per contact",
                              "Miscopied characters in calls"})
        EXPECT_EQ(in_progress<QChartView>(chart)->accessibleName(), QLatin1String(chart));
}

// Two sessions: a Run one with four contacts over 25 minutes and a miscopied call
// in two of them, an S&P one with a contact that took long.
void write_known_history(HistorySink& sink) {
    constexpr double kMinute = 1.0 / 1440;
    SessionRecord run;
    run.start = run.end = 46000.8;
    run.mode = kModeRun;
    run.speed = 22;
    run.my_call = u"QX0DAH";
    sink.session_started(run);
    const struct {
        double minutes;
        const char16_t* call;
        double seconds;
        int queries;
        std::vector<WrongEntry> wrong;
    } contacts[] = {
        {1, u"W5AD", 5, 2, {{EntryPart::kCall, u"W5AB", u"W5AD"}}},
        {5, u"K1AB", 15, 0, {{EntryPart::kCall, u"K1A", u"K1AB"}}},
        {12,
         u"N6DD",
         8,
         1,
         {{EntryPart::kCall, u"N6BD", u"N6DD"}, {EntryPart::kExchange, u"1", u"599 001"}}},
        {25, u"W5AD", 12, 1, {}},
    };
    for (const auto& c : contacts) {
        ContactRecord r;
        r.number = ++run.contacts;
        r.logged = run.end = run.start + c.minutes * kMinute;
        r.call = c.call;
        r.seconds_to_log = c.seconds;
        r.call_queries = c.queries;
        r.wrong_entries = c.wrong;
        run.final_rate = contacts_per_hour(run.contacts, run.start, run.end);
        sink.contact_logged(run, r);
    }
    sink.session_ended(run);

    SessionRecord snp = run;
    snp.start = snp.end = 46002.8;
    snp.mode = kModeSnp;
    snp.contacts = 0;
    snp.speed = 26;
    sink.session_started(snp);
    ContactRecord slow;
    slow.number = snp.contacts = 1;
    slow.logged = snp.end = snp.start + 3 * kMinute;
    slow.call = u"VE3XYZ";
    slow.seconds_to_log = 95;
    snp.final_rate = contacts_per_hour(1, snp.start, snp.end);
    sink.contact_logged(snp, slow);
    sink.session_ended(snp);
}

TEST_F(ProgressTest, KnownHistoryInTheCharts) {
    write_known_history(progress->store());
    open_progress();
    auto* sessions = in_progress<QComboBox>("SessionChoice");
    ASSERT_EQ(sessions->count(), 2);
    EXPECT_TRUE(sessions->currentText().contains("S&P")) << "newest first";

    // The rate chart: one point per session, rate and speed.
    QChart* rate = in_progress<QChartView>("Rate per session")->chart();
    ASSERT_EQ(rate->series().size(), 2);
    auto* rates = qobject_cast<QLineSeries*>(rate->series()[0]);
    auto* speeds = qobject_cast<QLineSeries*>(rate->series()[1]);
    ASSERT_TRUE(rates && speeds);
    ASSERT_EQ(rates->count(), 2);
    EXPECT_EQ(rates->at(0).y(), 10);  // four contacts in 24 minutes
    EXPECT_EQ(rates->at(1).y(), 20);
    EXPECT_EQ(speeds->at(0).y(), 22);
    EXPECT_EQ(speeds->at(1).y(), 26);

    // The S&P session first, then the Run session chosen.
    using Bars = QList<std::pair<QString, int>>;
    EXPECT_EQ(bars("Contacts per 10 minutes"), (Bars{{"0", 1}}));
    sessions->setCurrentIndex(1);
    EXPECT_EQ(bars("Contacts per 10 minutes"), (Bars{{"0", 2}, {"10", 1}, {"20", 1}}));

    const Bars seconds = bars("Seconds per contact");
    ASSERT_EQ(seconds.size(), kSecondsBuckets);
    EXPECT_EQ(seconds[0], (std::pair<QString, int>{"0", 2}));   // 5 and 8
    EXPECT_EQ(seconds[1], (std::pair<QString, int>{"10", 2}));  // 12 and 15
    EXPECT_EQ(seconds.last(), (std::pair<QString, int>{"90+", 1}));

    // Lying bars, the worst at the top: the axis lists them bottom up. Only the
    // calls count, not the exchange typed wrong.
    EXPECT_EQ(bars("Miscopied characters in calls"), (Bars{{"B left out", 1}, {"D as B", 2}}));
    auto* calls = in_progress<QListWidget>("QueriedCalls");
    ASSERT_EQ(calls->count(), 2);
    EXPECT_TRUE(calls->item(0)->text().startsWith("W5AD")) << calls->item(0)->text().toStdString();
    EXPECT_TRUE(calls->item(0)->text().endsWith("3"));
    EXPECT_TRUE(calls->item(1)->text().startsWith("N6DD"));

    // The filters narrow every chart to the sessions chosen.
    in_progress<QComboBox>("ModeFilter")->setCurrentIndex(2);  // S&P
    EXPECT_EQ(sessions->count(), 1);
    EXPECT_EQ(qobject_cast<QLineSeries*>(rate->series()[0])->count(), 1);
    EXPECT_EQ(bars("Miscopied characters in calls"), (Bars{{"none yet", 0}}));
    const Bars snp_seconds = bars("Seconds per contact");
    ASSERT_EQ(snp_seconds.size(), kSecondsBuckets);
    EXPECT_EQ(snp_seconds[0].second, 0);
    EXPECT_EQ(snp_seconds.last().second, 1);
    in_progress<QComboBox>("ModeFilter")->setCurrentIndex(0);
    in_progress<QComboBox>("ContestFilter")->setCurrentIndex(2);  // no such sessions
    EXPECT_EQ(sessions->count(), 0);
}

TEST_F(ProgressTest, ExportWritesOneCsvFilePerTable) {
    write_known_history(progress->store());
    progress->store().practice_recorded({46003.0, 46003.001, PracticeKind::kSend, 42, 20});
    QTemporaryDir out;
    QStringList written;
    QString error;
    ASSERT_TRUE(export_history_csv(progress->store().database(), out.path(), &written, &error))
        << error.toStdString();
    // The pile-ups' and drills' tables too, here with no rows.
    const QStringList names = {"sessions.csv",      "contacts.csv",        "wrong_entries.csv",
                               "practice.csv",      "pileup_sessions.csv", "pileup_contacts.csv",
                               "drill_answers.csv", "drill_rounds.csv"};
    ASSERT_EQ(written.size(), names.size());
    const int lines[] = {3, 6, 5, 2, 1, 1, 1, 1};  // a heading and each row
    const char* const keys[] = {"id,",         "id,",         "id,", "id,",
                                "session_id,", "contact_id,", "id,", "id,"};
    for (int i = 0; i < names.size(); ++i) {
        QFile f(out.filePath(names[i]));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << names[i].toStdString();
        const QList<QByteArray> text = f.readAll().split('\n');
        EXPECT_EQ(text.size() - 1, lines[i]) << names[i].toStdString();
        EXPECT_TRUE(text[0].startsWith(keys[i])) << text[0].toStdString();
    }
    QFile contacts(out.filePath("contacts.csv"));
    ASSERT_TRUE(contacts.open(QIODevice::ReadOnly));
    const QList<QByteArray> rows = contacts.readAll().split('\n');
    EXPECT_EQ(rows[0],
              "id,session_id,number,logged,session_seconds,call,exchange,station_wpm,"
              "seconds_to_log,call_queries,exchange_queries");
    EXPECT_TRUE(rows[1].startsWith("1,1,1,2025-12-09T19:13:00.000,60,W5AD,"))
        << rows[1].toStdString();
}

TEST_F(ProgressTest, UnusableHistoryFileIsSaidOnceAndTheWindowRuns) {
    // The history's folder is taken by a file: nothing can be opened there.
    QFile blocker(history_folder.filePath(QStringLiteral("taken")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    progress.reset();
    const QString path = history_folder.filePath(QStringLiteral("taken/history.sqlite"));
    attach(path);
    EXPECT_FALSE(progress->store().recording());
    const QString shown = w->panel_text(1);
    EXPECT_TRUE(shown.contains(QDir::toNativeSeparators(path))) << shown.toStdString();
    EXPECT_TRUE(progress->action()->toolTip().contains(QDir::toNativeSeparators(path)));
    // The contest goes on without it.
    w->TuneClick();
    EXPECT_EQ(w->simulator_state().qso_state, 3);
    EXPECT_TRUE(progress->recorder().session_open());
    open_progress();
    EXPECT_TRUE(
        in_progress<QLabel>("GettingStarted")->text().contains(QDir::toNativeSeparators(path)));
}

// A full disk stops the recording, and the hints panel says so; the next contact
// that finds room writes what was missed, and the panel says that recording resumed.
TEST_F(ProgressTest, TheHintsPanelSaysWhenRecordingStopsAndResumes) {
    HistoryStore& store = progress->store();
    SessionRecord s;
    s.start = s.end = 46000.8;
    s.mode = kModeRun;
    store.session_started(s);
    const auto log = [&](const char16_t* call) {
        ContactRecord c;
        c.number = ++s.contacts;
        c.logged = s.end = s.start + s.contacts / 1440.0;
        c.call = call;
        store.contact_logged(s, c);
    };
    {
        DiskFull full;
        log(u"W5AD");
    }
    EXPECT_TRUE(w->panel_text(1).contains(QStringLiteral("History stopped")))
        << w->panel_text(1).toStdString();
    EXPECT_TRUE(progress->action()->toolTip().contains(QStringLiteral("recording stopped")));
    log(u"K1AB");
    EXPECT_TRUE(w->panel_text(1).contains(QStringLiteral("History recording resumed")))
        << w->panel_text(1).toStdString();
    EXPECT_EQ(progress->action()->toolTip(),
              QStringLiteral("Your sessions, rates and copy statistics"));
    open_progress();
    EXPECT_TRUE(in_progress<QComboBox>("SessionChoice")->currentText().contains("2 contacts"));
}

// Waits for the keyer to play out what it was given, as the sound device does.
void wait_for_the_station(const TCWFM& window) {
    QElapsedTimer t;
    t.start();
    while (window.keyer_state().key_down && t.elapsed() < 60000) pump(20);
    ASSERT_FALSE(window.keyer_state().key_down) << "the station never finished";
}

// One Run contact played through the window with its own engine and keyer: the
// operator types the call (first wrongly, when asked) and the serial number.
void play_contact(TCWFM& window, bool first_wrong) {
    QLineEdit* entry = window.form()->edReply;
    const SimulatorState& sim = window.simulator_state();
    window.TuneClick();
    window.Timer1Timer();  // the station calls
    wait_for_the_station(window);
    const QString call = to_qstring(sim.station_call);
    if (first_wrong) {
        QString wrong = call;
        wrong[wrong.size() - 1] =
            call.endsWith(QLatin1Char('B')) ? QLatin1Char('D') : QLatin1Char('B');
        entry->setText(wrong);
        window.Timer1Timer();
    }
    entry->setText(call);
    window.Timer1Timer();  // the call is right: the station sends its exchange
    ASSERT_EQ(sim.qso_state, 1);
    wait_for_the_station(window);
    entry->setText(to_qstring(sim.serial_no));
    window.Timer1Timer();  // logged; the sign-off follows
    wait_for_the_station(window);
}

// The window's sound device at an accelerated clock, as the soak test's timed device
// runs ahead of the wall clock: SDL's disk driver, writing nowhere, without the pause
// that keeps it to real time. Each station then plays out in moments.
class FastSoundDevice {
  public:
    FastSoundDevice() {
        for (const char* name : kNames) saved_.append(qgetenv(name));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", "/dev/null");
        qputenv("SDL_DISKAUDIODELAY", "0");
    }
    ~FastSoundDevice() {
        for (int i = 0; i < 3; ++i)
            saved_[i].isEmpty() ? qunsetenv(kNames[i]) : qputenv(kNames[i], saved_[i]);
    }

  private:
    static constexpr const char* kNames[3] = {"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE",
                                              "SDL_DISKAUDIODELAY"};
    QList<QByteArray> saved_;
};

TEST_F(ProgressTest, TwoRunSessionsPlayedThroughTheWindow) {
    const FastSoundDevice fast_device;
    open_window();  // its device opened on the fast driver
    attach();
    const auto fast = [this] {
        // A quick station keeps the test short; the speed box is the operator's own.
        w->form()->seSpeed->setValue(60);
    };
    fast();
    play_contact(*w, true);
    if (HasFatalFailure()) return;
    EXPECT_EQ(w->form()->lbLog->count(), 1);
    // The program closes and is started again: a second session.
    open_window();
    attach();
    fast();
    play_contact(*w, false);
    play_contact(*w, true);
    if (HasFatalFailure()) return;

    ProgressWindow* window = open_progress();
    ASSERT_NE(window, nullptr);
    auto* sessions = in_progress<QComboBox>("SessionChoice");
    ASSERT_EQ(sessions->count(), 2);
    EXPECT_TRUE(sessions->itemText(0).contains("Run, 2 contacts"))
        << sessions->itemText(0).toStdString();
    EXPECT_TRUE(sessions->itemText(1).contains("Run, 1 contacts"))
        << sessions->itemText(1).toStdString();
    using Bars = QList<std::pair<QString, int>>;
    EXPECT_EQ(bars("Contacts per 10 minutes"), (Bars{{"0", 2}}));
    sessions->setCurrentIndex(1);
    EXPECT_EQ(bars("Contacts per 10 minutes"), (Bars{{"0", 1}}));
    // Each wrong call was the last character read as B (or D).
    int misses = 0;
    for (const auto& [label, count] : bars("Miscopied characters in calls")) {
        EXPECT_TRUE(label.contains(" as B") || label.contains(" as D")) << label.toStdString();
        misses += count;
    }
    EXPECT_EQ(misses, 2);
    if (const QByteArray shot = qgetenv("DW_PROGRESS_SHOT"); !shot.isEmpty())
        window->grab().save(QString::fromLocal8Bit(shot));
}

}  // namespace
