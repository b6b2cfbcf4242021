// The contest side of the real main window under the offscreen platform: the
// operator's keys, the Tune Station button, the contest types with their county
// files, the log list, and contacts played through the window's own widgets.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTime>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/modal_closer.h"
#include "app/window_fixture.h"
#include "app/bridge/qt_contest_view.h"
#include "contest/qso_engine.h"
#include "contest/station_tuning.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_event_pump.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "fakes/virtual_wave_out.h"
#include "keyer/keyer.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "app/window/newmorse.h"

namespace {

using window_test::pump;

// The contest keys come without modifiers.
void press_key(int key, const QString& text = {}) {
    window_test::press_key(key, Qt::NoModifier, text);
}

// Types a text into the focused control key by key, letters as the keyboard gives them.
void type_keys(const QString& text) {
    for (QChar c : text) {
        const int key = c.isLetter() ? Qt::Key_A + (c.toUpper().unicode() - 'A') : c.unicode();
        press_key(key, QString(c));
    }
}

// Counts the key presses that reach a control itself, after the window's filter.
class KeyPressCounter : public QObject {
  public:
    int presses = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) ++presses;
        return false;
    }
};

// Runs the working folder somewhere else for a while: the county files are looked
// up there.
class WorkingFolder {
  public:
    explicit WorkingFolder(const QString& path) : before_(QDir::currentPath()) {
        QDir::setCurrent(path);
    }
    ~WorkingFolder() { QDir::setCurrent(before_); }

  private:
    QString before_;
};

void write_lines(const QString& path, int count, const QString& stem) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    for (int i = 0; i < count; ++i) f.write((stem + QString::number(i) + "\r\n").toLatin1());
}

class ContestWindow : public ::testing::Test {
  protected:
    void SetUp() override { open_window(); }
    void TearDown() override { close_window(); }
    // A fresh window, as the program makes it at start-up.
    void open_window() {
        close_window();
        {
            // A start-up warning (settings file, sound device) must not stop the run.
            ModalCloser start_up_boxes;
            w = std::make_unique<TCWFM>();
            w->show();
            QApplication::setActiveWindow(w.get());
            pump(50);
        }
        w->timer1().stop();  // the tests tick by hand
        entry = child<QLineEdit>("edReply");
        caption = child<QLabel>("txReply");
        entry->setFocus();
        pump(10);
    }
    void close_window() {
        if (!w) return;
        ModalCloser closer;
        w->close();
        w.reset();
    }
    template <class T>
    T* child(const char* name) {
        T* c = w->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void set_practice_switch(bool on) {
        auto* box = child<QCheckBox>("CheckBox2");
        QSignalBlocker quiet(box);
        box->setChecked(on);
    }
    QRadioButton* contest_item(int i) {
        return child<QGroupBox>("RadioGroup1")->findChildren<QRadioButton*>()[i];
    }

    std::unique_ptr<TCWFM> w;
    QLineEdit* entry = nullptr;
    QLabel* caption = nullptr;
};

TEST_F(ContestWindow, EntryKeys) {
    struct Case {
        const char* what;
        QString before;
        int key;
        QString text;
        QString after;
    } cases[] = {
        {"space asks", "", Qt::Key_Space, " ", "?"},
        {"space at the caret", "K5Z", Qt::Key_Space, " ", "K5Z?"},
        {"enter dropped", "K5Z", Qt::Key_Return, "\r", "K5Z"},
        {"keypad enter dropped", "K5Z", Qt::Key_Enter, "\r", "K5Z"},
        {"letters pass, in upper case", "K5", Qt::Key_Z, "z", "K5Z"},
        {"digits pass", "K", Qt::Key_5, "5", "K5"},
        {"question mark passes", "K5", Qt::Key_Question, "?", "K5?"},
        {"F4 appends", "K5Z", Qt::Key_F4, "", "K5Z?"},
        {"F3 clears", "K5Z", Qt::Key_F3, "", ""},
    };
    for (const auto& c : cases) {
        entry->setText(c.before);
        entry->setFocus();
        press_key(c.key, c.text);
        EXPECT_EQ(entry->text(), c.after) << c.what;
    }
}

TEST_F(ContestWindow, F3FocusesTheEntryAndF4LeavesTheFocus) {
    auto* call_box = child<QLineEdit>("edUrCall");
    call_box->setFocus();
    pump(10);
    entry->setText("K5Z");
    press_key(Qt::Key_F4);
    EXPECT_EQ(entry->text(), "K5Z?");
    EXPECT_EQ(QApplication::focusWidget(), call_box);
    press_key(Qt::Key_F3);
    EXPECT_EQ(entry->text(), "");
    EXPECT_EQ(QApplication::focusWidget(), entry);
}

TEST_F(ContestWindow, F2TunesAStationUnlessCodePractice) {
    auto* mode = child<QComboBox>("cbMode");
    set_practice_switch(true);
    press_key(Qt::Key_F2);
    EXPECT_EQ(caption->text(), "Call>");
    EXPECT_TRUE(mode->isEnabled());

    set_practice_switch(false);
    child<QPushButton>("Button17")->setFocus();
    press_key(Qt::Key_F2);
    EXPECT_EQ(caption->text(), "Call >");
    EXPECT_FALSE(mode->isEnabled());  // the mode is latched
    EXPECT_EQ(QApplication::focusWidget(), entry);
}

TEST_F(ContestWindow, TuneStationButtonTunes) {
    auto* mode = child<QComboBox>("cbMode");
    child<QPushButton>("Button17")->setFocus();
    child<QAbstractButton>("BitBtn5")->click();
    EXPECT_EQ(caption->text(), "Call >");
    EXPECT_FALSE(mode->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), entry);
}

// Without a sound device the Tune button is disabled; the Tune Station button and
// F2 still reach tuning.
TEST_F(ContestWindow, DisabledTuneButtonStillTunes) {
    child<QAbstractButton>("Tune")->setEnabled(false);
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"F2", [] { press_key(Qt::Key_F2); }},
        {"Tune Station", [this] { child<QAbstractButton>("BitBtn5")->click(); }},
    };
    for (const auto& c : cases) {
        caption->setText("Call>");
        c.act();
        EXPECT_EQ(caption->text(), "Call >") << c.what;
    }
}

// While Code Practice is on the window cancels Space and Enter before a control
// acts on them; a box that takes text still gets its character.
TEST_F(ContestWindow, CodePracticeCancelsSpaceAndEnter) {
    struct Case {
        const char* control;
        bool practice;
        int key;
        QString text;
        bool reaches;
    } cases[] = {
        {"Button17", true, Qt::Key_Space, " ", false},
        {"Button17", true, Qt::Key_Return, "\r", false},
        {"Button17", true, Qt::Key_Enter, "\r", false},
        {"cbMode", true, Qt::Key_Space, " ", false},
        {"cbMode", true, Qt::Key_Return, "\r", false},
        {"Button17", true, Qt::Key_A, "a", true},
        {"Button17", false, Qt::Key_Space, " ", true},
        {"Button17", false, Qt::Key_Return, "\r", true},
        {"cbMode", false, Qt::Key_Space, " ", true},
        {"edUrCall", true, Qt::Key_Space, " ", true},
    };
    for (const auto& c : cases) {
        set_practice_switch(c.practice);
        auto* control = child<QWidget>(c.control);
        KeyPressCounter counter;
        control->installEventFilter(&counter);
        control->setFocus();
        press_key(c.key, c.text);
        control->removeEventFilter(&counter);
        EXPECT_EQ(counter.presses, c.reaches ? 1 : 0)
            << c.control << " practice " << c.practice << " key " << c.key;
        // A popup the key may have opened is not wanted by the next case.
        child<QComboBox>("cbMode")->hidePopup();
    }
}

TEST_F(ContestWindow, CodePracticeSpaceDoesNotClickAButton) {
    auto* button = child<QPushButton>("Button17");
    int clicks = 0;
    QObject::connect(button, &QAbstractButton::clicked, [&] { ++clicks; });
    set_practice_switch(true);
    button->setFocus();
    press_key(Qt::Key_Space, " ");
    EXPECT_EQ(clicks, 0);
    entry->setFocus();
    entry->setText("");
    press_key(Qt::Key_Space, " ");
    EXPECT_EQ(entry->text(), "?");

    set_practice_switch(false);
    button->setFocus();
    press_key(Qt::Key_Space, " ");
    EXPECT_EQ(clicks, 1);
}

TEST_F(ContestWindow, ContestTypesSetUpTheContest) {
    auto* pools = child<QGroupBox>("RadioGroup2");
    auto* list = child<QListWidget>("ListBox1");
    auto* intl = child<QCheckBox>("CheckBox1");
    struct Case {
        int item, pool;
        int min_lines;
        bool intl;
        QString panel;
    } cases[] = {
        {1, 1, 253, false, " Texas QSO Party "},
        {2, 2, 58, false, " California QSO Party "},
        {3, 3, 302, false, " Texas QSO Party (in TX)"},
        {4, 3, 107, false, " California QSO Party (in CA)"},
        {0, 3, 0, true, " International Contest "},  // the pool choice stays
    };
    ModalCloser closer;
    for (const auto& c : cases) {
        contest_item(c.item)->click();
        pump(10);
        EXPECT_TRUE(closer.texts().isEmpty()) << closer.texts().join("|").toStdString();
        EXPECT_EQ(radio_group_index(pools), c.pool) << c.item;
        EXPECT_GE(list->count(), c.min_lines) << c.item;
        if (c.item == 0) {
            EXPECT_EQ(list->count(), 0);
        }
        EXPECT_EQ(intl->isChecked(), c.intl) << c.item;
        EXPECT_EQ(w->panel_text(2), c.panel) << c.item;
    }
}

// A county file that is missing or too short: an error box names it, and the rest
// of the contest set-up is left as it was while the new type stays selected.
TEST_F(ContestWindow, CountyFileMissingOrTooShort) {
    struct Case {
        const char* what;
        int lines;  // -1: no file at all
        int list_after;
    } cases[] = {
        {"missing", -1, 0},
        {"too short", 10, 10},
    };
    auto* group = child<QGroupBox>("RadioGroup1");
    auto* pools = child<QGroupBox>("RadioGroup2");
    auto* list = child<QListWidget>("ListBox1");
    auto* intl = child<QCheckBox>("CheckBox1");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        contest_item(0)->click();
        list->addItem("left from before");
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        if (c.lines >= 0) write_lines(folder.filePath("txcounty2.txt"), c.lines, "CTY");
        WorkingFolder here(folder.path());
        const QString panel_before = w->panel_text(2);
        ModalCloser closer;
        contest_item(1)->click();
        pump(30);
        ASSERT_EQ(closer.texts().size(), 1);
        EXPECT_TRUE(closer.texts()[0].contains("txcounty2.txt")) << closer.texts()[0].toStdString();
        EXPECT_EQ(closer.titles()[0], "Error");
        EXPECT_EQ(radio_group_index(group), 1);
        EXPECT_EQ(list->count(), c.list_after);
        EXPECT_EQ(radio_group_index(pools), 0);
        EXPECT_TRUE(intl->isChecked());
        EXPECT_EQ(w->panel_text(2), panel_before);
    }
}

TEST_F(ContestWindow, UserDefinedIsNotYetAvailable) {
    auto* group = child<QGroupBox>("RadioGroup1");
    auto* list = child<QListWidget>("ListBox1");
    contest_item(1)->click();
    ASSERT_GT(list->count(), 0);
    ModalCloser closer;
    contest_item(5)->click();
    pump(10);
    ASSERT_EQ(closer.texts(), QStringList{"Not yet available"});
    EXPECT_EQ(radio_group_index(group), 0);
    EXPECT_EQ(w->panel_text(2), " International Contest ");
    EXPECT_TRUE(child<QCheckBox>("CheckBox1")->isChecked());
    EXPECT_EQ(list->count(), 0);
}

TEST_F(ContestWindow, LogIsFixedPitchGreenOnBlack) {
    auto* log = child<QListWidget>("lbLog");
    // Measured rather than asked: some monospaced fonts do not declare themselves so.
    const QFontMetrics metrics(log->font());
    EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("iiiiiiiiii")),
              metrics.horizontalAdvance(QStringLiteral("WWWWWWWWWW")))
        << log->fontInfo().family().toStdString();
    log->addItem("   1 12:00 K5ZZ       599 599 042");
    pump(10);
    const QImage image = log->grab().toImage();
    const QRect text_row = log->visualItemRect(log->item(0)).translated(log->viewport()->pos());
    int black = 0, green = 0, other = 0;
    for (int y = text_row.top(); y <= text_row.bottom(); ++y)
        for (int x = text_row.left(); x < text_row.left() + 200; ++x) {
            const QColor px = image.pixelColor(x, y);
            if (px.red() < 40 && px.green() < 40 && px.blue() < 40)
                ++black;
            else if (px.green() > 150 && px.red() < 100 && px.blue() < 100)
                ++green;
            else if (px.green() < px.red() + 40 || px.green() < px.blue() + 40)
                ++other;  // anything neither black nor a shade of green
        }
    EXPECT_GT(black, green);
    EXPECT_GT(green, 20);
    EXPECT_LT(other, green / 4);
}

// The engine and tuning over the window's own widgets, with a clock, draws and a
// sound device the test holds; the window's own engine stays idle.
struct WindowContest {
    explicit WindowContest(TCWFM& w)
        : view(w, *w.form(), robot),
          tuning(sim, keyer, view, random, clock,
                 [this](RandomSource&, int, int, std::u16string_view) { return call; }),
          engine(sim, keyer, view, random, clock, [this] { tuning.tune(); }) {
        sim.start_time = clock.now();
        keyer.text_played_out = [this] { engine.station_finished(); };
        keyer.init_keyer();
        keyer.open_audio();
    }
    void play_out() {
        for (int guard = 0; keyer.key_down && guard < 100000; ++guard) events.run_all();
    }

    RecordingRobotText robot;
    QtContestView view;
    VirtualWaveOut device;
    FakeEventPump events;
    FakeRandom random;
    FakeRandom keyer_random;
    FakeClock clock;
    SimulatorState sim;
    Keyer keyer{device, keyer_random, events, robot};
    Text call = u"K5ZZ";
    StationTuning tuning;
    QsoEngine engine;
};

// Tune draws: pitch, speed, opening (the call alone), serial 042 at ten minutes,
// exchange " 599 042", answer the exchange alone.
constexpr std::initializer_list<std::uint32_t> kTuneRst = {0, 1, 0, 41, 0, 7};

// One Run contact with the operator's keys in the real entry.
TEST_F(ContestWindow, RunContactThroughTheWindow) {
    WindowContest c(*w);
    c.clock.advance_seconds(600);
    c.random.script(kTuneRst);
    child<QPushButton>("Button17")->setFocus();
    c.tuning.tune();
    EXPECT_EQ(caption->text(), "Call >");
    EXPECT_EQ(QApplication::focusWidget(), entry);

    c.engine.tick();
    EXPECT_EQ(c.keyer.send_text, u"K5ZZ");
    c.play_out();
    type_keys("k5zz");
    EXPECT_EQ(entry->text(), "K5ZZ");
    c.engine.tick();
    EXPECT_EQ(entry->text(), "");
    EXPECT_EQ(caption->text(), "Exchange >");
    EXPECT_EQ(c.keyer.send_text, u"   599 042");
    c.play_out();

    type_keys("043");
    c.engine.tick();  // the serial's length: the station asks
    EXPECT_EQ(c.keyer.send_text, u"  NR IS 042 042  QSL? ");
    c.play_out();
    press_key(Qt::Key_F3);
    type_keys("42");
    c.random.script({0});
    c.engine.tick();

    auto* log = child<QListWidget>("lbLog");
    ASSERT_EQ(log->count(), 1);
    const QString time = QLocale::system().toString(
        QTime(12, 10),
        hours_and_minutes_format(QLocale::system().timeFormat(QLocale::ShortFormat)));
    EXPECT_EQ(log->item(0)->text(), "   1 " + time + " K5ZZ       599 599 042");
    EXPECT_EQ(w->panel_text(0), "1 contacts. Rate: 6 contacts / hr. Time remaining: 50 mins.");
    EXPECT_EQ(caption->text(), "");
    EXPECT_EQ(c.keyer.send_text, u"TU GL        ");
    EXPECT_EQ(entry->text(), "");
}

// The log's time column: the time of day of the contact, hours and minutes, in the
// system's short format.
TEST_F(ContestWindow, LogTimeInTheShortTimeFormat) {
    WindowContest c(*w);
    const QLocale system = QLocale::system();
    const QString format = hours_and_minutes_format(system.timeFormat(QLocale::ShortFormat));
    struct Case {
        double day_count;
        QTime time;
    } cases[] = {
        {46000.0, QTime(0, 0)},
        {46000.5, QTime(12, 0)},
        {46000.75 + 30 / 1440.0, QTime(18, 30)},
        {46000.0 + (23 * 60 + 59) / 1440.0, QTime(23, 59)},
        {46000.0 + (9 * 3600 + 5 * 60 + 59.9) / 86400.0, QTime(9, 5)},
    };
    for (const auto& k : cases) {
        const QString shown = to_qstring(c.view.short_time(k.day_count));
        EXPECT_EQ(shown, system.toString(k.time, format)) << k.day_count;
        EXPECT_EQ(system.toTime(shown, format), k.time) << shown.toStdString();
    }
}

TEST(HoursAndMinutes, SecondsLeaveTheFormat) {
    struct Case {
        const char* format;
        const char* kept;
    } cases[] = {
        {"HH:mm:ss", "HH:mm"},     {"h:mm:ss AP", "h:mm AP"}, {"HH.mm.ss", "HH.mm"},
        {"H:mm", "H:mm"},          {"h:mm:ss.zzz", "h:mm"},   {"HH:mm:ss t", "HH:mm t"},
        {"AP h:mm:ss", "AP h:mm"},
    };
    for (const auto& c : cases) EXPECT_EQ(hours_and_minutes_format(c.format), c.kept) << c.format;
}

// A full log keeps its last lines in view after each contact.
TEST_F(ContestWindow, LogScrollsToTheLastLines) {
    auto* log = child<QListWidget>("lbLog");
    for (int i = 1; i <= 24; ++i) log->addItem(QString("%1 earlier").arg(i, 4));
    log->scrollToTop();
    WindowContest c(*w);
    c.clock.advance_seconds(600);
    c.random.script(kTuneRst);
    c.tuning.tune();
    c.engine.tick();
    c.play_out();
    entry->setText("K5ZZ");
    c.engine.tick();
    c.play_out();
    entry->setText("042");
    c.random.script({0});
    c.engine.tick();
    ASSERT_EQ(log->count(), 25);
    pump(10);
    const QRect shown = log->viewport()->rect();
    const auto visible = [&](int row) {
        return shown.contains(log->visualItemRect(log->item(row)));
    };
    EXPECT_TRUE(visible(24));
    // The tenth line from the end heads the list, unless the font is too tall for ten.
    const int rows_that_fit = shown.height() / log->visualItemRect(log->item(24)).height();
    if (rows_that_fit >= 10) {
        EXPECT_TRUE(visible(15));
    }
    EXPECT_FALSE(visible(0));
}

// A contact logged just before the hour goes on; one at the hour or later ends the
// contest: Timer1 stops and the window closes through its usual closing.
TEST_F(ContestWindow, EndOfTheContestPeriod) {
    struct Case {
        double seconds;
        bool ends;
        QString panel;
    } cases[] = {
        {59 * 60 + 59, false, "1 contacts. Rate: 1 contacts / hr. Time remaining: 1 mins."},
        {60 * 60, true, "1 contacts. Rate: 1 contacts / hr. Time remaining: 0 mins."},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.seconds);
        open_window();
        w->timer1().start();
        WindowContest c(*w);
        c.random.script({0, 1, 0, 0, 0, 7});
        c.tuning.tune();
        c.engine.tick();
        c.play_out();
        entry->setText("K5ZZ");
        c.engine.tick();
        c.play_out();
        c.clock.advance_seconds(k.seconds);
        entry->setText(QString::fromStdU16String(c.sim.serial_no));
        ModalCloser closer;
        if (!k.ends) c.random.script({0});
        c.engine.tick();
        pump(30);
        EXPECT_EQ(w->panel_text(0), k.panel);
        EXPECT_EQ(w->timer1().isActive(), !k.ends);
        EXPECT_EQ(w->isVisible(), !k.ends);
        EXPECT_EQ(closer.texts().contains("Contest / Practice Over."), k.ends)
            << closer.texts().join("|").toStdString();
        // No sign-off once the period is over.
        EXPECT_EQ(c.keyer.key_down, !k.ends);
        c.keyer.stop_sending();
    }
}

// One Demo contact through the window's own engine, the keyer playing through
// SDL's dummy driver, the engine ticked by hand.
TEST_F(ContestWindow, DemoContactRunsByItself) {
    auto* log = child<QListWidget>("lbLog");
    auto* mode = child<QComboBox>("cbMode");
    child<QSpinBox>("seSpeed")->setValue(60);  // a short contact
    {
        QSignalBlocker quiet(mode);
        mode->setCurrentIndex(2);
    }
    w->TuneClick();
    EXPECT_FALSE(mode->isEnabled());
    QStringList entries;
    QElapsedTimer t;
    t.start();
    while (log->count() == 0 && t.elapsed() < 60000) {
        w->Timer1Timer();
        if (!entry->text().isEmpty() && !entries.contains(entry->text())) entries << entry->text();
        pump(100);
    }
    ASSERT_EQ(log->count(), 1);
    const QString line = log->item(0)->text();
    EXPECT_TRUE(line.startsWith("   1 ")) << line.toStdString();
    // The Demo typed the call, then the serial number, as an operator would.
    ASSERT_EQ(entries.size(), 2) << entries.join("|").toStdString();
    EXPECT_TRUE(line.contains(" " + entries[0] + " ")) << line.toStdString();
    EXPECT_TRUE(line.endsWith(" 599 599 " + entries[1])) << line.toStdString();
    EXPECT_TRUE(w->panel_text(0).startsWith("1 contacts. Rate: "))
        << w->panel_text(0).toStdString();
    EXPECT_TRUE(w->panel_text(0).endsWith(" mins.")) << w->panel_text(0).toStdString();
    EXPECT_EQ(caption->text(), "");  // the sign-off is on its way
}

}  // namespace
