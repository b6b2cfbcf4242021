// An effect as the speaker gets it: SDL's disk driver writes the real output stream
// to a file, and the loop must stand in it sample for sample, beside the keyer.
#include <QFile>
#include <QRadioButton>
#include <cstring>

#include "keyer/wav_file.h"
#include "practice_window_fixture.h"

namespace practice_test {
namespace {

class EffectsStream : public PracticeWindow {
  protected:
    bool open_at_set_up() const override { return false; }
    void SetUp() override {
        PracticeWindow::SetUp();
        saved_driver = qgetenv("SDL_AUDIODRIVER");
        capture = folder.filePath(QStringLiteral("speaker.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", capture.toLocal8Bit());
        open_window();
    }
    void TearDown() override {
        close_window();  // closes the device, which finishes the file
        qputenv("SDL_AUDIODRIVER", saved_driver);
        qunsetenv("SDL_DISKAUDIOFILE");
        PracticeWindow::TearDown();
    }
    std::vector<std::int16_t> captured() const {
        QFile f(capture);
        if (!f.open(QIODevice::ReadOnly)) return {};
        const QByteArray bytes = f.readAll();
        std::vector<std::int16_t> s(static_cast<std::size_t>(bytes.size()) / 2);
        std::memcpy(s.data(), bytes.data(), s.size() * 2);
        return s;
    }
    QByteArray saved_driver;
    QString capture;
};

TEST_F(EffectsStream, TheLoopReachesTheSpeakerWhole) {
    ASSERT_TRUE(start_up_boxes.isEmpty()) << start_up_boxes.join('|').toStdString();
    const auto loop = load_wav_8k_mono("Static.wav");
    ASSERT_GT(loop.size(), 8000u);
    child<QRadioButton>("RadioButton3")->click();
    pump(600);
    child<QRadioButton>("RadioButton4")->click();
    pump(300);
    close_window();
    const auto s = captured();
    // Silence until the button, then the loop from its first sample while the keyer
    // is silent, then silence again after OFF.
    std::size_t start = 0;
    while (start < s.size() && s[start] == 0) ++start;
    ASSERT_LT(start, s.size()) << "no effect in the stream";
    std::size_t same = 0;
    while (start + same < s.size() && same < loop.size() && s[start + same] == loop[same]) ++same;
    EXPECT_GT(same, 2000u);  // a quarter of a second at least, sample for sample
    std::size_t end = s.size();
    while (end > start && s[end - 1] == 0) --end;
    EXPECT_EQ(end, start + same) << "the stream after the loop is not silence";
    EXPECT_GT(s.size() - end, 800u);  // OFF silenced it
}

}  // namespace
}  // namespace practice_test
