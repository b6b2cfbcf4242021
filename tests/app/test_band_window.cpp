// The live band through the real window, offscreen: the Band window's settings
// survive a restart, the keys move the filter and the RIT while the band is on, a
// damaged settings file is named and left at the defaults, and a Run contact made
// with the band on is heard in the capture as the tuned station in the noise.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QSpinBox>
#include <cmath>

#include "app/window_fixture.h"
#include "app/band/band_parts.h"
#include "app/band/band_window.h"
#include "ui_newmorse.h"

namespace {

using window_test::pump;

class BandWindowTest : public window_test::MainWindowTest {
  protected:
    void TearDown() override {
        band.reset();
        MainWindowTest::TearDown();
    }
    void attach() { band = attach_band(*w); }
    template <class T>
    T* band_child(const char* name) {
        T* c = band->window()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    std::unique_ptr<BandParts> band;
};

TEST_F(BandWindowTest, SettingsSurviveARestartAndTheBandComesBackOn) {
    attach();
    EXPECT_FALSE(band->in_sound_path());  // off until switched on
    w->findChild<QAction*>("BandConditions1")->trigger();
    ASSERT_NE(band->window(), nullptr);
    EXPECT_TRUE(band->window()->isVisible());
    band_child<QCheckBox>("cbBandOn")->setChecked(true);
    band_child<QSpinBox>("seBandSnr")->setValue(8);
    band_child<QComboBox>("cbBandQsb")->setCurrentIndex(2);
    band_child<QCheckBox>("cbBandFlutter")->setChecked(true);
    band_child<QComboBox>("cbBandQrn")->setCurrentIndex(2);
    band_child<QCheckBox>("cbBandQrm")->setChecked(true);
    band_child<QSpinBox>("seBandSpread")->setValue(12);
    band_child<QSpinBox>("seBandWidth")->setValue(250);
    band_child<QSpinBox>("seBandRit")->setValue(-100);
    band_child<QCheckBox>("cbBandNewSeed")->setChecked(false);
    auto* seed = band_child<QLineEdit>("edBandSeed");
    seed->setText(QStringLiteral("4242"));
    emit seed->editingFinished();
    pump(20);
    EXPECT_TRUE(band->in_sound_path());
    const std::string saved = format_band_settings(band->settings());

    // Every control has a name a screen reader says (a spin box's own edit is part of it).
    for (QWidget* c : band->window()->findChildren<QWidget*>()) {
        if (qobject_cast<QAbstractButton*>(c) || qobject_cast<QSpinBox*>(c) ||
            qobject_cast<QComboBox*>(c) ||
            (qobject_cast<QLineEdit*>(c) && !qobject_cast<QSpinBox*>(c->parentWidget()))) {
            EXPECT_FALSE(c->accessibleName().isEmpty()) << c->objectName().toStdString();
        }
    }

    band.reset();
    open_window();
    attach();
    EXPECT_EQ(format_band_settings(band->settings()), saved);
    EXPECT_EQ(band->settings().conditions.seed, 4242u);
    EXPECT_TRUE(band->in_sound_path());
    band->open_window();
    EXPECT_EQ(band_child<QSpinBox>("seBandWidth")->value(), 250);
    EXPECT_EQ(band_child<QComboBox>("cbBandQsb")->currentIndex(), 2);
    // morse.cfg keeps its three lines.
    {
        ModalCloser closing_box;
        w->close();
    }
    QFile cfg(settings_file_path());
    ASSERT_TRUE(cfg.open(QIODevice::ReadOnly));
    EXPECT_EQ(cfg.readAll().count('\n'), 3);
}

TEST_F(BandWindowTest, KeysMoveTheFilterAndTheRitOnlyWhileTheBandIsOn) {
    attach();
    w->form()->edReply->setFocus();
    window_test::press_key(Qt::Key_PageDown);
    EXPECT_EQ(band->settings().conditions.bandwidth_hz, 500);  // band off: nothing
    band->open_window();
    band_child<QCheckBox>("cbBandOn")->setChecked(true);
    // Back in the main window, the Band window still open beside it.
    pump(50);
    QApplication::setActiveWindow(w.get());
    w->form()->edReply->setFocus();
    pump(20);
    ASSERT_EQ(QApplication::activeWindow(), w.get());
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int bandwidth, rit;
    };
    for (const Step& s : {Step{Qt::Key_PageDown, Qt::NoModifier, 450, 0},
                          Step{Qt::Key_PageDown, Qt::NoModifier, 400, 0},
                          Step{Qt::Key_PageUp, Qt::NoModifier, 450, 0},
                          Step{Qt::Key_Up, Qt::ControlModifier, 450, 20},
                          Step{Qt::Key_Down, Qt::ControlModifier, 450, 0},
                          Step{Qt::Key_Down, Qt::ControlModifier, 450, -20}}) {
        window_test::press_key(s.key, s.mods);
        EXPECT_EQ(band->settings().conditions.bandwidth_hz, s.bandwidth);
        EXPECT_EQ(band->settings().conditions.rit_hz, s.rit);
    }
    EXPECT_EQ(band_child<QSpinBox>("seBandWidth")->value(), 450);
    for (int i = 0; i < 20; ++i) window_test::press_key(Qt::Key_PageUp);
    EXPECT_EQ(band->settings().conditions.bandwidth_hz, 600);
}

TEST_F(BandWindowTest, CodePracticeGoesStraightToTheCard) {
    attach();
    band->open_window();
    band_child<QCheckBox>("cbBandOn")->setChecked(true);
    EXPECT_TRUE(band->in_sound_path());
    // As the operator chooses a mode in the box.
    const auto choose_mode = [this](int index) {
        w->form()->cbMode->setCurrentIndex(index);
        Q_EMIT w->form()->cbMode->activated(index);
        pump(100);
    };
    choose_mode(3);  // Code Practice
    EXPECT_FALSE(band->in_sound_path());
    choose_mode(0);
    EXPECT_TRUE(band->in_sound_path());
}

TEST_F(BandWindowTest, ADamagedSettingsFileIsNamedAndTheDefaultsStand) {
    QFile f(band_settings_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("band=on\nsnr=very loud\n\xff\xfe");
    f.close();
    attach();
    EXPECT_TRUE(band->settings().on);
    EXPECT_EQ(band->settings().conditions.snr_db, BandConditions{}.snr_db);
    band->open_window();
    const QString notice = band_child<QLabel>("lbBandNotice")->text();
    EXPECT_TRUE(notice.contains(QStringLiteral("band.cfg"))) << notice.toStdString();
    EXPECT_TRUE(notice.contains(QStringLiteral("line 2"))) << notice.toStdString();
}

// The pile-up's Callers and LIDs kept in band.cfg show in the window and stay as they
// are when another control changes; changed in the window, they are kept again.
TEST_F(BandWindowTest, CallersAndLidsAreShownAndKeptBesideTheOtherSettings) {
    QFile f(band_settings_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("callers=5\nlids=30\n");
    f.close();
    attach();
    band->open_window();
    auto* callers = band_child<QSpinBox>("seBandCallers");
    auto* lids = band_child<QSpinBox>("seBandLids");
    EXPECT_EQ(callers->value(), 5);
    EXPECT_EQ(lids->value(), 30);
    EXPECT_EQ(callers->maximum(), 8);
    EXPECT_EQ(lids->maximum(), 100);
    band_child<QSpinBox>("seBandSnr")->setValue(9);
    EXPECT_EQ(band->settings().callers, 5);
    EXPECT_EQ(band->settings().lid_percent, 30);
    callers->setValue(2);
    lids->setValue(0);
    band.reset();
    attach();
    EXPECT_EQ(band->settings().callers, 2);
    EXPECT_EQ(band->settings().lid_percent, 0);
    EXPECT_EQ(band->settings().conditions.snr_db, 9);
}

// The callers' speeds, the CQ text, the loggers' keys and the AGC set in the window are kept in
// band.cfg and come back after a restart. The CQ is typed key by key, blanks and all:
// the window does not write the setting back into the box while it is typed.
TEST_F(BandWindowTest, CallerSpeedsCqLoggerKeysAndAgcSurviveARestart) {
    attach();
    band->open_window();
    auto* slowest = band_child<QSpinBox>("seBandCallerSlowest");
    auto* fastest = band_child<QSpinBox>("seBandCallerFastest");
    auto* cq = band_child<QLineEdit>("edBandCq");
    auto* keys = band_child<QCheckBox>("cbBandLoggerKeys");
    EXPECT_EQ(slowest->value(), -3);
    EXPECT_EQ(fastest->value(), 5);
    EXPECT_EQ(cq->text(), QStringLiteral("CQ TEST <call>"));
    EXPECT_FALSE(keys->isChecked());

    fastest->setValue(2);
    slowest->setValue(-6);
    // Neither end passes the other.
    slowest->setValue(9);
    EXPECT_EQ(slowest->value(), 2);
    slowest->setValue(-6);
    keys->setChecked(true);
    band_child<QComboBox>("cbBandAgc")->setCurrentIndex(1);
    cq->clear();
    for (const QChar c : QStringLiteral("cq <call> test")) {
        QKeyEvent down(QEvent::KeyPress, c == u' ' ? int{Qt::Key_Space} : Qt::Key_A, Qt::NoModifier,
                       QString(c));
        QApplication::sendEvent(cq, &down);
        // Every other control changing meanwhile must not undo what is typed.
        band_child<QSpinBox>("seBandSnr")->setValue(band->settings().conditions.snr_db == 9 ? 10 : 9);
    }
    EXPECT_EQ(cq->text(), QStringLiteral("cq <call> test"));
    emit cq->editingFinished();
    pump(20);
    EXPECT_EQ(band->settings().cq_text, "cq <call> test");

    band.reset();
    attach();
    EXPECT_EQ(band->settings().caller_speeds.slowest, -6);
    EXPECT_EQ(band->settings().caller_speeds.fastest, 2);
    EXPECT_EQ(band->settings().cq_text, "cq <call> test");
    EXPECT_TRUE(band->settings().logger_keys);
    EXPECT_EQ(band->settings().conditions.agc, AgcMode::slow);
    band->open_window();
    EXPECT_EQ(band_child<QComboBox>("cbBandAgc")->currentText(), QStringLiteral("Slow"));
    EXPECT_EQ(band_child<QSpinBox>("seBandCallerSlowest")->value(), -6);
    EXPECT_EQ(band_child<QSpinBox>("seBandCallerFastest")->value(), 2);
    EXPECT_EQ(band_child<QLineEdit>("edBandCq")->text(), QStringLiteral("cq <call> test"));
    EXPECT_TRUE(band_child<QCheckBox>("cbBandLoggerKeys")->isChecked());
}

// The history keeps the band's conditions in words with each session: they name the
// AGC as the Band window has it. With the band off there are none.
TEST_F(BandWindowTest, TheConditionsTextNamesTheAgc) {
    attach();
    band->open_window();
    EXPECT_EQ(band->conditions_text(), u"");
    band_child<QCheckBox>("cbBandOn")->setChecked(true);
    const struct {
        int index;
        const char16_t* ending;
    } cases[] = {{1, u", AGC slow"}, {2, u", AGC off"}, {0, u", AGC fast"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        band_child<QComboBox>("cbBandAgc")->setCurrentIndex(c.index);
        pump(20);
        const Text text = band->conditions_text();
        EXPECT_TRUE(text.starts_with(u"SNR ")) << text_to_utf8(text);
        EXPECT_TRUE(text.ends_with(c.ending)) << text_to_utf8(text);
    }
    band_child<QCheckBox>("cbBandOn")->setChecked(false);
    pump(20);
    EXPECT_EQ(band->conditions_text(), u"");
}

}  // namespace
