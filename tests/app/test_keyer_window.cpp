// The keyer's controls on the real main window: the visible speed and pitch boxes
// feed the hidden spin boxes, which hold their ranges and drive the keyer; a text
// that is not a whole number is refused with the standard box; a sound device that
// cannot be opened is reported and leaves the program running without sound.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <SDL.h>

#include "app/modal_closer.h"
#include "app/bridge/qt_event_pump.h"
#include "app/files/settings_file.h"
#include "app/qt_text.h"
#include "ui_newmorse.h"
#include "app/widgets/up_down.h"
#include "app/window/newmorse.h"

namespace {

class KeyerWindow : public ::testing::Test {
  protected:
    void SetUp() override { open_window(); }
    void TearDown() override {
        ModalCloser closer;
        if (w) w->close();
        w.reset();
    }
    void open_window() {
        ModalCloser start_up_boxes;
        w = std::make_unique<TCWFM>();
        start_up_texts = start_up_boxes.texts();
    }
    Ui::TCWFM& ui() { return *w->form(); }
    const Keyer& keyer() { return w->keyer_state(); }

    std::unique_ptr<TCWFM> w;
    QStringList start_up_texts;
};

// Sets an environment variable until the end of the scope.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const QByteArray& value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        qputenv(name, value);
    }
    ~ScopedEnv() {
        if (old_) {
            qputenv(name_, *old_);
        } else {
            qunsetenv(name_);
        }
    }

  private:
    const char* name_;
    std::optional<QByteArray> old_;
};

struct TypedCase {
    const char* typed;
    int value;     // what the hidden spin box then holds
    bool refused;  // the standard invalid-number box comes up
};

}  // namespace

TEST_F(KeyerWindow, StartUpLeavesTheKeyerReady) {
    EXPECT_EQ(keyer().dot_samples, 9600 / ui().seSpeed->value());
    EXPECT_EQ(keyer().f, ui().sePitch->value());
    EXPECT_EQ(keyer().spacing_dots, 0);
    EXPECT_EQ(keyer().volume_position, 1);
    bool loudness_of_position_one = false;
    for (int r = 0; r < 8; ++r) loudness_of_position_one |= keyer().tone_level() == 1.0L / (r + 8);
    EXPECT_TRUE(loudness_of_position_one) << static_cast<double>(keyer().tone_level());
    EXPECT_TRUE(keyer().audio_open()) << "the test driver opens";
    EXPECT_TRUE(ui().Tune->isEnabled());
    EXPECT_FALSE(keyer().key_down);
}

TEST_F(KeyerWindow, TypedSpeedIsHeldToItsRangeOrRefused) {
    const TypedCase cases[] = {
        {"30", 30, false}, {"5", 5, false},           {"4", 5, false},   {"0", 5, false},
        {"-12", 5, false}, {"75", 75, false},         {"76", 75, false}, {"400", 75, false},
        {"33", 33, false}, {"abc", 33, true},         {"", 33, true},    {"2.5", 33, true},
        {"12a", 33, true}, {"99999999999", 33, true}, {"18", 18, false},
    };
    for (const TypedCase& c : cases) {
        ModalCloser closer;
        ui().Edit1->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(ui().seSpeed->value(), c.value) << c.typed;
        EXPECT_EQ(keyer().dot_samples, 9600 / c.value) << c.typed;
        EXPECT_EQ(ui().Edit1->text(), QString::fromLatin1(c.typed))
            << "the box shows what was typed";
        if (c.refused) {
            ASSERT_EQ(closer.texts().size(), 1) << c.typed;
            EXPECT_EQ(closer.texts()[0],
                      QStringLiteral("'%1' is not a valid integer value").arg(c.typed));
        } else {
            EXPECT_TRUE(closer.texts().isEmpty()) << c.typed;
        }
    }
}

TEST_F(KeyerWindow, TypedPitchIsHeldToItsRangeOrRefused) {
    const TypedCase cases[] = {
        {"650", 650, false}, {"705", 705, false}, {"599", 600, false},
        {"0", 600, false},   {"901", 900, false}, {"5000", 900, false},
        {"x", 900, true},    {"", 900, true},     {"750", 750, false},
    };
    for (const TypedCase& c : cases) {
        ModalCloser closer;
        ui().Edit2->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(ui().sePitch->value(), c.value) << c.typed;
        EXPECT_EQ(keyer().f, c.value) << c.typed;
        EXPECT_EQ(closer.texts().size(), c.refused ? 1 : 0) << c.typed;
    }
}

// The boxes follow the settings file's rule for a whole number: blanks may lead
// but not trail, so a box never holds a value the next start would refuse.
TEST_F(KeyerWindow, BoxesTakeWhatTheSettingsFileTakes) {
    struct Case {
        const char* typed;
        bool refused;
    } cases[] = {
        {"20 ", true}, {" 25", false}, {"+30", false}, {"\t22", true}, {"2 0", true}, {"24", false},
    };
    for (QLineEdit* edit : {ui().Edit1, ui().Edit2}) {
        for (const Case& c : cases) {
            ModalCloser closer;
            edit->setText(QString::fromLatin1(c.typed));
            EXPECT_EQ(!whole_number(to_text(edit->text())), c.refused) << c.typed;
            EXPECT_EQ(closer.texts().size(), c.refused ? 1 : 0)
                << edit->objectName().toStdString() << " '" << c.typed << "'";
        }
    }
}

TEST_F(KeyerWindow, ArrowsStepTheBoxesAndSoTheKeyer) {
    ui().Edit1->setText(QStringLiteral("20"));
    ui().UpDown1->step_by(1);
    EXPECT_EQ(ui().Edit1->text(), QStringLiteral("21"));
    EXPECT_EQ(keyer().dot_samples, 9600 / 21);
    ui().Edit2->setText(QStringLiteral("700"));
    ui().UpDown2->step_by(-1);
    EXPECT_EQ(keyer().f, 690);
}

TEST_F(KeyerWindow, SpacingAndVolume) {
    const int spacing_items[] = {1, 2, 0, -1};
    for (int item : spacing_items) {
        ui().cbSpacing->setCurrentIndex(item);
        EXPECT_EQ(keyer().spacing_dots, 3 * item) << item;
    }
    const int positions[] = {0, 5, 10, 1};
    for (int v : positions) {
        ui().tbVolume->setValue(v);
        EXPECT_EQ(keyer().volume_position, v);
        bool drawn = false;
        for (int r = 0; r < 8; ++r)
            drawn |= keyer().tone_level() == static_cast<long double>(v) / (r + 8);
        EXPECT_TRUE(drawn) << v;
        const auto& t = keyer().sine_table();
        EXPECT_EQ(*std::max_element(t.begin(), t.end()) == 0, v == 0) << v;
    }
}

TEST(KeyerWindowWithoutSound, TheOpenFailureIsReportedAndTuneDisabled) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    ModalCloser closer;
    auto w = std::make_unique<TCWFM>();
    bool warned = false;
    for (int i = 0; i < closer.texts().size(); ++i)
        if (closer.texts()[i] ==
                QStringLiteral("Error opening waveform audio!\r\nno device driver present") &&
            closer.titles()[i] == QStringLiteral("Warning"))
            warned = true;
    EXPECT_TRUE(warned) << closer.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_FALSE(w->form()->Tune->isEnabled());
    EXPECT_FALSE(w->keyer_state().audio_open());
    // Closing still works: the wait for the keyer returns without a device.
    w->close();
    EXPECT_FALSE(w->keyer_state().key_down);
}

TEST(KeyerWindowWithoutSound, TheBoxSaysWhyTheDeviceWouldNotOpen) {
    // The disk driver cannot create its file in a folder that does not exist.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv file("SDL_DISKAUDIOFILE", "/nonexistent/dir/cap.raw");
    ModalCloser closer;
    auto w = std::make_unique<TCWFM>();
    const qsizetype at = closer.texts().indexOf(
        QStringLiteral("Error opening waveform audio!\r\nunspecified error"));
    ASSERT_GE(at, 0) << closer.texts().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(closer.titles()[at], QStringLiteral("Warning"));
    EXPECT_TRUE(closer.informative_texts()[at].contains(
        QStringLiteral("Couldn't open /nonexistent/dir/cap.raw")))
        << closer.informative_texts()[at].toStdString();
    EXPECT_FALSE(w->form()->Tune->isEnabled());
    w->close();
}

namespace {

const QString kLostNotice = QStringLiteral(
    "The sound device was lost.\r\nThe program goes on without sound and plays again once a sound "
    "device is back.");

// The notices of a lost device now on screen.
QList<QMessageBox*> lost_notices() {
    QList<QMessageBox*> found;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(top);
            box && box->isVisible() && box->text() == kLostNotice)
            found << box;
    return found;
}

template <class Done>
bool pump_until(Done done, int limit_ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > limit_ms) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace

TEST(KeyerWindowLosingSound, OneNoticeThatLeavesTheWindowWorkingUntilSoundIsBack) {
    // The disk driver writing to a full disk loses its device within its first periods.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    std::optional<ScopedEnv> file;
    file.emplace("SDL_DISKAUDIOFILE", "/dev/full");
    std::unique_ptr<TCWFM> w;
    {
        ModalCloser start_up_boxes;
        w = std::make_unique<TCWFM>();
    }
    w->show();
    ASSERT_TRUE(w->keyer_state().audio_open());
    ASSERT_TRUE(pump_until([] { return !lost_notices().isEmpty(); }));
    QMessageBox* notice = lost_notices().front();
    EXPECT_EQ(notice->windowModality(), Qt::NonModal);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The window goes on: a tuned station sends at the next tick, and its text ends
    // without sound.
    w->TuneClick();
    EXPECT_TRUE(pump_until(
        [&] { return w->keyer_state().chars_played > 0 && !w->keyer_state().key_down; }));
    EXPECT_EQ(lost_notices().size(), 1) << "one notice, not one per text";

    // A device appears: the keyer plays on it and the notice goes.
    const QString capture = QDir::temp().filePath(
        QStringLiteral("dashwren_back_%1.raw").arg(QCoreApplication::applicationPid()));
    file.emplace("SDL_DISKAUDIOFILE", capture.toLocal8Bit());
    SDL_Event added{};
    added.adevice.type = SDL_AUDIODEVICEADDED;
    ASSERT_EQ(SDL_PushEvent(&added), 1) << SDL_GetError();
    EXPECT_TRUE(pump_until([] { return lost_notices().isEmpty(); }));

    ModalCloser closer;
    w->close();
    w.reset();
    QFile::remove(capture);
}

TEST(QtEventPump, PostsFromAnotherThreadRunOnTheMainThreadInOrder) {
    QtEventPump pump;
    std::vector<int> ran;
    bool all_on_main = true;
    const auto main_id = std::this_thread::get_id();
    std::thread device([&] {
        for (int i = 0; i < 200; ++i)
            pump.post([&, i] {
                ran.push_back(i);
                all_on_main = all_on_main && std::this_thread::get_id() == main_id;
            });
    });
    device.join();
    for (int guard = 0; ran.size() < 200 && guard < 1000; ++guard) pump.process_events();
    ASSERT_EQ(ran.size(), 200u);
    EXPECT_TRUE(all_on_main);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(ran[static_cast<std::size_t>(i)], i);
}

TEST(QtEventPump, WaitingWithNothingPostedComesBack) {
    QtEventPump pump;
    int passes = 0;
    // A wait loop must get control back to test its own condition even when no
    // event ever comes; a hang here fails the run by its time limit.
    while (passes < 3) {
        pump.process_events();
        ++passes;
    }
    EXPECT_EQ(passes, 3);
}

TEST(QtEventPump, WhatIsStillQueuedWhenThePumpGoesIsDropped) {
    auto pump = std::make_unique<QtEventPump>();
    bool ran = false;
    std::thread device([&] { pump->post([&] { ran = true; }); });
    device.join();
    pump.reset();
    QApplication::processEvents();
    QApplication::sendPostedEvents();
    EXPECT_FALSE(ran);
}
