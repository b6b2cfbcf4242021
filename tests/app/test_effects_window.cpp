// The effect buttons of the real window, heard through a virtual device: each loop
// button starts its file, OFF stops it, and a missing file is silent.
#include <QDir>
#include <QRadioButton>

#include "fakes/virtual_wave_out.h"
#include "keyer/wav_file.h"
#include "practice_window_fixture.h"
#include "app/window/practice_parts.h"

namespace practice_test {
namespace {

class Effects : public PracticeWindow {
  protected:
    void SetUp() override {
        PracticeWindow::SetUp();
        w->practice_parts().effects.attach(&device);
    }
    void TearDown() override {
        w->practice_parts().effects.attach(nullptr);
        PracticeWindow::TearDown();
    }
    void select(const char* name) { child<QRadioButton>(name)->click(); }
    VirtualWaveOut device;
};

TEST_F(Effects, EachButtonLoopsItsFile) {
    struct Case {
        const char* button;
        const char* file;  // empty: the button stops the loop
    } cases[] = {
        {"RadioButton3", "Static.wav"},  {"RadioButton4", ""},
        {"RadioButton1", "Static2.wav"}, {"RadioButton2", "qrm.wav"},
        {"RadioButton5", "qrm2.wav"},    {"RadioButton4", ""},
    };
    for (const auto& c : cases) {
        const std::size_t loops = device.loops.size();
        const int stops = device.loop_stops;
        select(c.button);
        if (*c.file) {
            ASSERT_EQ(device.loops.size(), loops + 1) << c.button;
            EXPECT_EQ(device.loop_stops, stops) << c.button;
            EXPECT_FALSE(device.loops.back().empty()) << c.file;
            EXPECT_EQ(device.loops.back(), load_wav_8k_mono(c.file)) << c.file;
        } else {
            EXPECT_EQ(device.loops.size(), loops) << c.button;
            EXPECT_EQ(device.loop_stops, stops + 1) << c.button;
        }
    }
}

TEST_F(Effects, ThePracticePairAndTheGroupStopEachOther) {
    choose_mode(3);
    select("RadioButton2");  // QRM in the group
    EXPECT_EQ(device.loops.back(), load_wav_8k_mono("qrm.wav"));
    select("RadioButton7");  // OFF of the practice pair
    EXPECT_EQ(device.loop_stops, 1);
    EXPECT_TRUE(child<QRadioButton>("RadioButton2")->isChecked());
    // The group's selected button starts nothing when pressed again.
    select("RadioButton2");
    EXPECT_EQ(device.loops.size(), 1u);
    select("RadioButton6");  // QRN of the pair
    EXPECT_EQ(device.loops.size(), 2u);
    EXPECT_EQ(device.loops.back(), load_wav_8k_mono("Static.wav"));
    select("RadioButton4");  // OFF of the group
    EXPECT_EQ(device.loop_stops, 2);
    EXPECT_TRUE(child<QRadioButton>("RadioButton6")->isChecked());
    // Leaving practice leaves the sound as it is.
    select("RadioButton6");
    select("RadioButton3");
    const int stops = device.loop_stops;
    choose_mode(3);
    EXPECT_EQ(device.loop_stops, stops);
}

TEST_F(Effects, MissingFilesAreSilent) {
    const QString working = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));  // a folder without the sounds
    ModalCloser boxes;
    for (const char* button : {"RadioButton3", "RadioButton1", "RadioButton2", "RadioButton5"}) {
        select(button);
        ASSERT_FALSE(device.loops.empty());
        EXPECT_TRUE(device.loops.back().empty()) << button;
    }
    select("RadioButton4");
    QDir::setCurrent(working);
    pump(20);
    EXPECT_TRUE(boxes.texts().isEmpty());
    EXPECT_EQ(device.loops.size(), 4u);
}

}  // namespace
}  // namespace practice_test
