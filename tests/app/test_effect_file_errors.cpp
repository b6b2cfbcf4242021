// Effect files as the operator meets them through the buttons: a file that is
// there but does not play is named with its reason at every click; a large file is
// decoded away from the window and played once ready, and remembered after that.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <cmath>

#include "fakes/virtual_wave_out.h"
#include "keyer/wav_file.h"
#include "practice_window_fixture.h"
#include "app/window/practice_parts.h"

namespace practice_test {
namespace {

// A 16-bit mono PCM file of a 300 Hz tone.
QByteArray tone_wav(int rate, double seconds) {
    const auto frames = static_cast<std::uint32_t>(std::lround(rate * seconds));
    QByteArray f;
    const auto put = [&f](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    f += "RIFF";
    put(36 + frames * 2, 4);
    f += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(1, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 2, 4);
    put(2, 2);
    put(16, 2);
    f += "data";
    put(frames * 2, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                std::lround(8000 * std::sin(2 * M_PI * 300.0 * i / rate)))),
            2);
    return f;
}

class EffectFiles : public PracticeWindow {
  protected:
    void SetUp() override {
        PracticeWindow::SetUp();
        w->practice_parts().effects.attach(&device);
        working = QDir::currentPath();
        // The effects are looked up in the working folder: one with the test's files.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }
    void TearDown() override {
        QDir::setCurrent(working);
        w->practice_parts().effects.attach(nullptr);
        PracticeWindow::TearDown();
    }
    void write(const char* name, const QByteArray& bytes) {
        QFile f(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    void select(const char* name) { child<QRadioButton>(name)->click(); }
    VirtualWaveOut device;
    QString working;
};

TEST_F(EffectFiles, ABrokenFileIsNamedAtEachClick) {
    write("qrm.wav", "this is not a sound\r\n");
    write("Static.wav", tone_wav(8000, 0.5).left(30));  // cut in its header
    write("qrm2.wav", tone_wav(8000, 0.5).left(44));    // a header and no sound
    struct Case {
        const char* button;
        const char* file;
        const char* reason;
    } cases[] = {
        {"RadioButton2", "qrm.wav", "not a WAV sound file"},
        {"RadioButton3", "Static.wav", "not a WAV sound file"},
        {"RadioButton5", "qrm2.wav", "holds no sound"},
        {"RadioButton2", "qrm.wav", "not a WAV sound file"},  // again: said again
    };
    for (const Case& c : cases) {
        ModalCloser boxes;
        const std::size_t loops = device.loops.size();
        select(c.button);
        pump(30);
        ASSERT_EQ(boxes.texts().size(), 1) << c.button;
        const QString text = boxes.texts()[0];
        EXPECT_TRUE(text.contains(folder.filePath(QString::fromLatin1(c.file))))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.reason))) << text.toStdString();
        ASSERT_EQ(device.loops.size(), loops + 1) << c.button;
        EXPECT_TRUE(device.loops.back().empty()) << "the old loop is silenced";
    }
    // Missing files stay silent and unreported.
    ModalCloser boxes;
    select("RadioButton1");
    pump(30);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

TEST_F(EffectFiles, ALargeFileIsDecodedAwayFromTheWindowAndRemembered) {
    write("qrm.wav", tone_wav(44100, 4));  // 353 KB at another rate
    const std::vector<std::int16_t> expected =
        decode_effect_file(folder.filePath(QStringLiteral("qrm.wav")).toStdString()).samples;
    ASSERT_EQ(expected.size(), 4u * 8000);
    ModalCloser boxes;
    select("RadioButton2");
    EXPECT_EQ(device.loop_stops, 1) << "the old loop ends at the click";
    ASSERT_TRUE(pump_until([&] { return !device.loops.empty(); }, 20000));
    EXPECT_EQ(device.loops.back(), expected);
    // Back to it later: played from memory, at once.
    select("RadioButton4");
    select("RadioButton2");
    ASSERT_EQ(device.loops.size(), 2u);
    EXPECT_EQ(device.loops.back(), expected);
    // A changed file is decoded again.
    write("qrm.wav", tone_wav(44100, 3));
    select("RadioButton4");
    select("RadioButton2");
    ASSERT_TRUE(pump_until([&] { return device.loops.size() == 3; }, 20000));
    EXPECT_EQ(device.loops.back().size(), 3u * 8000);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A small file at a rate far from the device's is decoded away from the window too:
// changing the rate of a long loop is the work, not the file's size.
TEST_F(EffectFiles, ASmallFileAtAnotherRateIsDecodedAwayFromTheWindow) {
    write("qrm.wav", tone_wav(1000, 120));  // 240 KB: two minutes at 1000 Hz
    ASSERT_LT(QFileInfo(folder.filePath(QStringLiteral("qrm.wav"))).size(),
              static_cast<qint64>(RadioEffects::kDecodeAtOnceBytes));
    ModalCloser boxes;
    select("RadioButton2");
    EXPECT_TRUE(device.loops.empty()) << "decoded while the click was handled";
    EXPECT_EQ(device.loop_stops, 1) << "the old loop ends at the click";
    ASSERT_TRUE(pump_until([&] { return !device.loops.empty(); }, 20000));
    EXPECT_EQ(device.loops.back().size(), 120u * 8000);
    EXPECT_TRUE(boxes.texts().isEmpty());
}

// A button pressed while a large file is being decoded wins: the file that is
// no longer wanted never starts.
TEST_F(EffectFiles, ALaterButtonWinsOverADecodingFile) {
    write("qrm.wav", tone_wav(44100, 4));
    write("qrm2.wav", tone_wav(48000, 4));
    select("RadioButton2");
    select("RadioButton4");  // OFF
    pump(1500);
    EXPECT_TRUE(device.loops.empty());
    select("RadioButton2");
    select("RadioButton5");  // another large file
    ASSERT_TRUE(pump_until([&] { return !device.loops.empty(); }, 20000));
    pump(500);
    ASSERT_EQ(device.loops.size(), 1u);
    EXPECT_EQ(device.loops.back(),
              load_wav_8k_mono(folder.filePath(QStringLiteral("qrm2.wav")).toStdString()));
}

}  // namespace
}  // namespace practice_test
