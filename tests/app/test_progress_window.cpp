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
#include <QTabWidget>
#include <QTextStream>
#include <QToolTip>
#include <QElapsedTimer>

#include "app/disk_full.h"
#include "app/window_fixture.h"
#include "app/drills/sending_history.h"
#include "app/history/drill_queries.h"
#include "app/history/history_queries.h"
#include "app/history/history_store.h"
#include "app/history/progress_charts.h"
#include "app/history/progress_window.h"
#include "history/recorder.h"
#include "app/history/window_recording.h"
#include "app/qt_text.h"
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

// Waits until the window has read what it shows, a slice at a time between its events.
bool wait_for_charts(const ProgressWindow& window) {
    QElapsedTimer t;
    t.start();
    while (!window.charts_ready()) {
        if (t.elapsed() > 120000) return false;
        pump(5);
    }
    return true;
}

// One row (one session, one contact) a slice and one slice a turn: the window reads
// across many turns of its event loop, as it does a history of thousands of sessions.
constexpr ProgressSlices kRowBySlice{1, 1, 0};

QList<qreal> rate_points(ProgressWindow& window) {
    auto* view = window.findChild<QChartView*>(QStringLiteral("Rate per session"));
    auto* series = view ? qobject_cast<QLineSeries*>(view->chart()->series().value(0)) : nullptr;
    QList<qreal> ys;
    if (series)
        for (const QPointF& p : series->points()) ys << p.y();
    return ys;
}

TEST_F(ProgressTest, ReadASliceAtATimeTheWindowSaysLoadingAndFillsAsAtOnce) {
    write_known_history(progress->store());
    ProgressWindow sliced(progress->store(), nullptr, kRowBySlice);
    sliced.show();
    // Shown before anything is read: the window says so and is not filled yet.
    EXPECT_FALSE(sliced.sessions_ready());
    auto* loading = sliced.findChild<QLabel*>(QStringLiteral("Loading"));
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->isVisible());
    EXPECT_EQ(sliced.findChild<QLabel*>(QStringLiteral("GettingStarted"))->text(),
              QLatin1String(kProgressLoading));
    EXPECT_EQ(sliced.findChild<QComboBox*>(QStringLiteral("SessionChoice"))->count(), 0);
    ASSERT_TRUE(wait_for_charts(sliced));
    EXPECT_FALSE(loading->isVisible());

    // The same figures as the window that reads it all at once.
    ProgressWindow whole(progress->store());
    whole.show();
    ASSERT_TRUE(wait_for_charts(whole));
    EXPECT_EQ(rate_points(sliced), (QList<qreal>{10, 20}));
    EXPECT_EQ(rate_points(sliced), rate_points(whole));
    auto* a = sliced.findChild<QComboBox*>(QStringLiteral("SessionChoice"));
    auto* b = whole.findChild<QComboBox*>(QStringLiteral("SessionChoice"));
    ASSERT_EQ(a->count(), 2);
    ASSERT_EQ(a->count(), b->count());
    for (int i = 0; i < a->count(); ++i) EXPECT_EQ(a->itemText(i), b->itemText(i)) << i;
    auto* calls = sliced.findChild<QListWidget*>(QStringLiteral("QueriedCalls"));
    ASSERT_EQ(calls->count(), 2);
    EXPECT_TRUE(calls->item(0)->text().startsWith("W5AD"));
}

// A filter chosen while an earlier one is still being read replaces it: what the
// earlier one read never overwrites the later one's figures, whichever is quicker.
TEST_F(ProgressTest, AFilterChosenWhileReadingReplacesTheEarlierReading) {
    write_known_history(progress->store());
    const struct {
        int first_mode;
        int then_mode;
        int sessions;
        QList<qreal> rates;
    } cases[] = {
        {0, 2, 1, {20}},      // all modes, then S&P while the first still reads
        {2, 0, 2, {10, 20}},  // S&P, then all modes
        {1, 2, 1, {20}},      // Run, then S&P
    };
    for (const auto& c : cases) {
        ProgressWindow window(progress->store(), nullptr, kRowBySlice);
        auto* mode = window.findChild<QComboBox*>(QStringLiteral("ModeFilter"));
        mode->setCurrentIndex(c.first_mode);
        window.show();
        ASSERT_FALSE(window.sessions_ready()) << c.first_mode;
        mode->setCurrentIndex(c.then_mode);
        ASSERT_TRUE(wait_for_charts(window));
        // Some turns more: nothing left over changes what is shown.
        pump(50);
        EXPECT_EQ(window.findChild<QComboBox*>(QStringLiteral("SessionChoice"))->count(),
                  c.sessions)
            << c.first_mode << " then " << c.then_mode;
        EXPECT_EQ(rate_points(window), c.rates) << c.first_mode << " then " << c.then_mode;
    }
}

// Closed or deleted while it reads: the reading stops, and a new showing reads anew.
TEST_F(ProgressTest, ClosingWhileReadingStopsItAndTheNextShowingReadsAgain) {
    write_known_history(progress->store());
    auto window = std::make_unique<ProgressWindow>(progress->store(), nullptr, kRowBySlice);
    window->show();
    ASSERT_FALSE(window->sessions_ready());
    window->close();
    EXPECT_TRUE(window->sessions_ready()) << "nothing is read while the window is closed";
    EXPECT_FALSE(window->findChild<QLabel*>(QStringLiteral("Loading"))->isVisible());
    pump(50);
    EXPECT_EQ(window->findChild<QComboBox*>(QStringLiteral("SessionChoice"))->count(), 0);
    window->show();
    ASSERT_TRUE(wait_for_charts(*window));
    EXPECT_EQ(rate_points(*window), (QList<qreal>{10, 20}));
    // Deleted halfway through a reading: its timers go with it.
    window->findChild<QComboBox*>(QStringLiteral("ModeFilter"))->setCurrentIndex(1);
    ASSERT_FALSE(window->sessions_ready());
    window.reset();
    pump(50);
}

// Sending sessions with known timing and tallies, a day apart.
SendingRecord sending_session(int day, int percent, double ratio, const char* tally) {
    SendingRecord r;
    r.started_ms = QDateTime(QDate(2026, 3, day), QTime(20, 0)).toMSecsSinceEpoch();
    r.ended_ms = r.started_ms + 5 * 60 * 1000;
    r.wpm = 20;
    r.asked = u"PARIS";
    r.decoded = u"PARIS";
    r.percent = percent;
    r.timing.dah_dit_ratio = ratio;
    r.timing.figures[0].spread_dits = 0.2;
    r.tally = tally;
    return r;
}

TEST_F(ProgressTest, TheSendingPageShowsEachSessionAndTheCharactersSentWorst) {
    HistoryStore& store = progress->store();
    // K: 2 wrong of 4; A: 1 of 6; R: 3 of 3 (the worst share); E never wrong.
    ASSERT_TRUE(record_sending(store, sending_session(1, 60, 2.6, "A 3 1;K 2 2;E 5 0")));
    ASSERT_TRUE(record_sending(store, sending_session(2, 80, 3.1, "A 3 0;K 2 0;R 3 3")));
    ProgressWindow* window = open_progress();
    ASSERT_TRUE(wait_for_charts(*window));
    auto* pages = in_progress<QStackedWidget>("");
    EXPECT_EQ(pages->currentWidget(), in_progress<QTabWidget>("ProgressTabs"))
        << "sending sessions alone are something to show";
    auto* tabs = in_progress<QTabWidget>("ProgressTabs");
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
    EXPECT_TRUE(names.contains(QStringLiteral("Se&nding"))) << names.join(',').toStdString();

    const auto line = [&](const char* chart, int series) {
        QChart* c = in_progress<QChartView>(chart)->chart();
        auto* s = qobject_cast<QLineSeries*>(c->series().value(series));
        QList<qreal> ys;
        if (s)
            for (const QPointF& p : s->points()) ys << p.y();
        return ys;
    };
    EXPECT_EQ(line("Sending scores", 0), (QList<qreal>{60, 80}));
    EXPECT_EQ(line("Sending timing", 0), (QList<qreal>{2.6, 3.1}));  // dah / dit
    EXPECT_EQ(line("Sending timing", 1), (QList<qreal>{0.2, 0.2}));  // the dits' spread
    auto* worst = in_progress<QListWidget>("WorstSent");
    QStringList rows;
    for (int i = 0; i < worst->count(); ++i) rows << worst->item(i)->text().simplified();
    EXPECT_EQ(rows, (QStringList{"R 3 of 3 wrong", "K 2 of 4 wrong", "A 1 of 6 wrong"}));
    for (const char* name : {"Sending scores", "Sending timing", "WorstSent"})
        EXPECT_FALSE(in_progress<QWidget>(name)->accessibleName().isEmpty()) << name;
    if (const QByteArray shot = qgetenv("DW_SENDING_SHOT"); !shot.isEmpty()) {
        tabs->setCurrentWidget(in_progress<QWidget>("SendingProgress"));
        window->resize(1180, 720);
        pump(100);
        window->grab().save(QString::fromLocal8Bit(shot));
    }
}

// The tallies as the history keeps them, summed over sessions; what does not read as
// a tally ends it without a word and loses nothing read before.
TEST_F(ProgressTest, WorstSentCharactersSumTheTalliesOfEverySession) {
    const struct {
        QStringList tallies;
        QStringList worst;  // "character wrong sent", worst first
    } cases[] = {
        {{}, {}},
        {{"E 4 0"}, {}},
        {{"A 2 1", "A 2 1;B 4 1"}, {"A 2 4", "B 1 4"}},
        {{"B 4 2;A 2 1"}, {"B 2 4", "A 1 2"}},  // the same share: the most wrong first
        {{"; 2 2;/ 4 1"}, {"; 2 2", "/ 1 4"}},  // any character may lead an entry
        {{"A 2 1;B x 1;C 1 1"}, {"C 1 1", "A 1 2"}},  // a damaged entry is passed over
        {{"A 1 2", "B 3 1"}, {"B 1 3"}},        // more wrong than sent: not a tally
        {{""}, {}},
    };
    for (const auto& c : cases) {
        QTemporaryDir folder;
        HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
        for (const QString& tally : c.tallies)
            ASSERT_TRUE(
                record_sending(store, sending_session(1, 50, 3, tally.toLatin1().constData())));
        QStringList worst;
        for (const SentCharacter& w : worst_sent_characters(store.database(), 10))
            worst << QStringLiteral("%1 %2 %3").arg(w.character).arg(w.wrong).arg(w.sent);
        EXPECT_EQ(worst, c.worst) << c.tallies.join('|').toStdString();
    }
    QTemporaryDir folder;
    HistoryStore store(folder.filePath(QStringLiteral("history.sqlite")));
    for (const char* tally : {"A 2 2;B 2 1;C 4 1;D 8 1"})
        ASSERT_TRUE(record_sending(store, sending_session(1, 50, 3, tally)));
    EXPECT_EQ(worst_sent_characters(store.database(), 2).size(), 2) << "at most the limit";
    EXPECT_EQ(sending_over_time(store.database()).size(), 1);
}

// A line of thousands of sessions is drawn with fewer points: never more than asked,
// each one of the line's own in its order, the line's peak and dip among them.
TEST(ThinnedLine, KeepsThePeaksAndDipsOfEveryRunInOrder) {
    const auto line = [](qsizetype n, const std::function<qreal(qsizetype)>& y) {
        QList<QPointF> points;
        for (qsizetype i = 0; i < n; ++i) points.append(QPointF(qreal(i), y(i)));
        return points;
    };
    const struct {
        const char* name;
        QList<QPointF> points;
        qsizetype most;
    } cases[] = {
        {"shorter than asked", line(5, [](qsizetype i) { return qreal(i % 3); }), 10},
        {"rising", line(5000, [](qsizetype i) { return qreal(i); }), 1000},
        {"saw tooth", line(5000, [](qsizetype i) { return qreal(i % 7); }), 1000},
        {"one spike", line(4999, [](qsizetype i) { return i == 2345 ? 99.0 : 1.0; }), 100},
        {"odd limit", line(1001, [](qsizetype i) { return qreal((i * 37) % 11); }), 7},
        {"limit below two", line(50, [](qsizetype i) { return qreal(i % 5); }), 1},
    };
    for (const auto& c : cases) {
        const QList<QPointF> out = thinned(c.points, c.most);
        SCOPED_TRACE(c.name);
        if (c.points.size() <= c.most) {
            EXPECT_EQ(out, c.points);
            continue;
        }
        EXPECT_LE(out.size(), std::max<qsizetype>(c.most, 2));
        ASSERT_FALSE(out.isEmpty());
        // In order, and every point one of the line's own.
        for (qsizetype i = 1; i < out.size(); ++i) EXPECT_LT(out[i - 1].x(), out[i].x());
        for (const QPointF& p : out) EXPECT_EQ(c.points[qsizetype(p.x())], p);
        // The lowest and highest of the whole line are there.
        const auto by_y = [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); };
        EXPECT_EQ(std::min_element(out.begin(), out.end(), by_y)->y(),
                  std::min_element(c.points.begin(), c.points.end(), by_y)->y());
        EXPECT_EQ(std::max_element(out.begin(), out.end(), by_y)->y(),
                  std::max_element(c.points.begin(), c.points.end(), by_y)->y());
    }
}

}  // namespace
