// "Save Practice as Sound File..." in the real window: the item and its hint, the
// save dialog, the progress dialog's Cancel, the messages, and the file holding
// sample for sample what Send plays through the sound device.
#include <sndfile.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "fakes/fake_random.h"
#include "practice_window_fixture.h"
#include "app/qt_text.h"
#include "read_only_folder.h"
#include "ui_newmorse.h"
#include "app/widgets/radio_group.h"
#include "app/window/keyer_parts.h"
#include "app/window/practice_parts.h"
#include "app/window/sound_file_export.h"

namespace practice_test {
namespace {

std::vector<std::int16_t> read_wav(const QString& path) {
    SF_INFO info{};
    SNDFILE* f = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!f) return {};
    std::vector<std::int16_t> s(static_cast<std::size_t>(info.frames));
    s.resize(static_cast<std::size_t>(sf_read_short(f, s.data(), info.frames)));
    sf_close(f);
    return s;
}

std::size_t first_sound(const std::vector<std::int16_t>& s, std::size_t from = 0) {
    while (from < s.size() && s[from] == 0) ++from;
    return from;
}

// A stream from its first sound to its last, cut at its silences (runs of zeros): the
// stretches of sound and the length of each silence between two.
struct Stretches {
    std::vector<std::vector<std::int16_t>> sounds;
    std::vector<std::size_t> silences;
};

Stretches stretches(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    Stretches t;
    std::size_t i = from;
    while (i < to) {
        std::vector<std::int16_t> sound;
        while (i < to && s[i] != 0) sound.push_back(s[i++]);
        t.sounds.push_back(std::move(sound));
        const std::size_t quiet = i;
        while (i < to && s[i] == 0) ++i;
        if (i < to) t.silences.push_back(i - quiet);
    }
    return t;
}

class SoundFileWindow : public PracticeWindow {
  protected:
    void open_with_item() {
        open_window();
        attach_sound_file_export(*w);
        item = child<QAction>("SavePracticeSoundFile1");
        memo2 = child<QPlainTextEdit>("Memo2");
    }
    void SetUp() override {
        PracticeWindow::SetUp();
        if (!w) return;
        attach_sound_file_export(*w);
        item = child<QAction>("SavePracticeSoundFile1");
        memo2 = child<QPlainTextEdit>("Memo2");
    }
    // Chooses the item; `work` answers each dialog it brings up (the save dialog, the
    // progress dialog) and is polled until the item's handler returns. Anything
    // still open after a while is closed, so a test can fail but never hang.
    void choose_item(const std::function<void(QWidget&)>& work) {
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (top->isVisible() &&
                    (qobject_cast<QFileDialog*>(top) || qobject_cast<QProgressDialog*>(top)))
                    work(*top);
            for (auto* progress : w->findChildren<QProgressDialog*>()) work(*progress);
        });
        poll.start(10);
        QTimer::singleShot(20000, w.get(), [&] {
            for (auto* d : w->findChildren<QFileDialog*>()) d->reject();
            for (auto* p : w->findChildren<QProgressDialog*>()) p->close();
        });
        item->trigger();
    }
    QAction* item = nullptr;
    QPlainTextEdit* memo2 = nullptr;
};

TEST_F(SoundFileWindow, TheItemComesAfterTheToolsItemsWithItsHint) {
    QStringList names;
    for (QAction* a : w->form()->Tools1->actions()) names << a->objectName();
    EXPECT_EQ(names, (QStringList{"ShowRobotText1", "ShowHideHints1", "SavePracticeSoundFile1"}));
    EXPECT_EQ(item->text(), QStringLiteral("Save Practice as Sound File..."));
    // The hint shows in the status bar while the mouse is on the item, but only while
    // hints are on, as every hint of the window.
    EXPECT_FALSE(w->hints_on());
    item->showStatusText(w->menuBar());  // as the open menu sends it
    EXPECT_EQ(w->statusBar()->currentMessage(), QString());
    w->ShowHideHints1Click();
    item->showStatusText(w->menuBar());  // as the open menu sends it
    EXPECT_EQ(w->statusBar()->currentMessage(),
              QStringLiteral("Save the code practice text as a sound file at the current speed, "
                             "pitch and spacing"));
}

TEST_F(SoundFileWindow, AnEmptyPracticeBoxIsSaidAndNoDialogOpens) {
    memo2->clear();
    ModalCloser boxes;
    bool dialog_opened = false;
    choose_item([&](QWidget& d) {
        dialog_opened = true;
        if (auto* f = qobject_cast<QFileDialog*>(&d)) f->reject();
    });
    EXPECT_FALSE(dialog_opened);
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(boxes.texts().first().contains(QStringLiteral("no practice text")))
        << boxes.texts().first().toStdString();
}

// The dialog offers the formats this system writes, and opens where the last file went.
TEST_F(SoundFileWindow, TheSaveDialogRemembersItsFolder) {
    memo2->setPlainText(QStringLiteral("tu"));
    const QString first_folder = folder.filePath(QStringLiteral("first"));
    ASSERT_TRUE(QDir().mkpath(first_folder));
    QStringList filters;
    QString opened_in;
    choose_item([&](QWidget& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        if (!f) return;
        filters = f->nameFilters();
        f->selectFile(first_folder + QStringLiteral("/morning.flac"));
        static_cast<QDialog*>(f)->accept();
    });
    EXPECT_TRUE(QFile::exists(first_folder + QStringLiteral("/morning.flac")));
    EXPECT_GE(filters.size(), 4);
    for (const char* ext : {"*.wav", "*.flac", "*.ogg", "*.opus"})
        EXPECT_EQ(filters.filter(QLatin1String(ext)).size(), 1) << ext;
    EXPECT_EQ(filters.filter(QStringLiteral("*.mp3")).size(),
              sound_format_available(SoundFormat::mp3) ? 1 : 0);

    choose_item([&](QWidget& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        if (!f) return;
        opened_in = f->directory().absolutePath();
        f->reject();
    });
    EXPECT_EQ(opened_in, QDir(first_folder).absolutePath());
}

// The dialog's words, against lengths worked out by hand: a character sounds its
// elements with a dot between them and ends with a gap of 2 dots (more with the
// spacing), a blank adds 2 dots, a dot is 9600 / wpm samples at 8000 a second, and the
// file has half a second of silence before and a second after.
TEST(SoundFileSummary, NamesTheTextItsCharactersAndHowLongItPlays) {
    QString paris;
    for (int i = 0; i < 50; ++i) paris += QStringLiteral("paris ");
    struct Case {
        QString text;
        int wpm, spacing;
        const char* says;
    } cases[] = {
        // "PARIS " is 46 + 2 dots: 50 of them, 1,152,000 samples, and 12,000 of silence.
        {paris, 20, 0,
         "Saves the practice text \"PARIS PARIS PARIS PARIS PARIS PARIS...\": 300 characters, "
         "2.4 minutes at 20 wpm."},
        // T 3+1+2 and U 1+1+1+1+3+1+2: 16 dots of 480 samples, 2.46 s in all.
        {QStringLiteral("tu"), 20, 0,
         "Saves the practice text \"TU\": 2 characters, 2 seconds at 20 wpm."},
        // E with the long spacing's 6 more dots: 10 dots of 1920 samples, 3.9 s in all.
        {QStringLiteral("e"), 5, 2,
         "Saves the practice text \"E\": 1 character, 4 seconds at 5 wpm."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.says);
        PracticeSound sound;
        sound.wpm = c.wpm;
        sound.spacing_index = c.spacing;
        EXPECT_EQ(sound_file_summary(to_text(c.text), sound), QString::fromUtf8(c.says));
    }
}

// The dialog says what it will save; once saved, the hints panel names the file, and
// nothing waits for an answer.
TEST_F(SoundFileWindow, TheDialogSaysWhatItSavesAndThePanelNamesTheFile) {
    memo2->setPlainText(QStringLiteral("tu"));
    const QString target = folder.filePath(QStringLiteral("tu.wav"));
    QString said;
    ModalCloser boxes;
    choose_item([&](QWidget& d) {
        auto* f = qobject_cast<QFileDialog*>(&d);
        if (!f) return;
        if (auto* what = f->findChild<QLabel*>(QStringLiteral("SaveSoundFileWhat")))
            said = what->isVisibleTo(f) ? what->text() : QStringLiteral("(hidden)");
        f->selectFile(target);
        static_cast<QDialog*>(f)->accept();
    });
    EXPECT_EQ(said,
              QStringLiteral("Saves the practice text \"TU\": 2 characters, 2 seconds at 20 wpm."));
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    EXPECT_EQ(w->panel_text(1), QStringLiteral("  Saved tu.wav"));
    auto* panel = w->findChild<QLabel*>(QStringLiteral("StatusPanel1"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->toolTip(), QDir::toNativeSeparators(target));
}

TEST_F(SoundFileWindow, CancelLeavesNoFile) {
    QString text;
    for (int i = 0; i < 300; ++i) text += QStringLiteral("paris 0123456789 ");
    memo2->setPlainText(text);
    child<QSpinBox>("seSpeed")->setValue(5);
    const QString target = folder.filePath(QStringLiteral("long.ogg"));
    bool cancelled = false;
    ModalCloser boxes;
    choose_item([&](QWidget& d) {
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(target);
            static_cast<QDialog*>(f)->accept();
        } else if (auto* p = qobject_cast<QProgressDialog*>(&d); p && !cancelled) {
            cancelled = true;
            p->findChild<QPushButton*>()->click();
        }
    });
    EXPECT_TRUE(cancelled);
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.texts().join('|').toStdString();
    QStringList left = QDir(folder.path()).entryList(QDir::Files | QDir::Hidden);
    left.removeAll(QStringLiteral("morse.cfg"));
    EXPECT_TRUE(left.isEmpty()) << left.join('|').toStdString();
}

// A signal that closes the program (it saves the settings and ends every event loop)
// while a save runs cancels the save: its temporary file goes, and the save returns
// without rendering the rest.
TEST_F(SoundFileWindow, ClosingBySignalCancelsTheSave) {
    const QString target = folder.filePath(QStringLiteral("long.flac"));
    QTimer close_when_writing;
    QObject::connect(&close_when_writing, &QTimer::timeout, [&] {
        if (QDir(folder.path())
                .entryList({QStringLiteral("*.part")}, QDir::Files | QDir::Hidden)
                .isEmpty())
            return;
        close_when_writing.stop();
        w->close_without_boxes();  // what SIGTERM, SIGHUP and SIGINT call
    });
    close_when_writing.start(5);
    FakeRandom random;
    SaveOutcome outcome;
    // As in the program, the save runs from the application's event loop, which the
    // close ends.
    QTimer::singleShot(0, [&] {
        // Many minutes of sound at 5 wpm: far longer than the test waits.
        outcome = save_practice_sound_file(w.get(), target, Text(200000, u'E'),
                                           PracticeSound{5, 700, 0, 5}, random);
    });
    QCoreApplication::exec();
    EXPECT_EQ(outcome.state, SaveOutcome::cancelled) << outcome.error;
    // The settings were saved as a close saves them, and nothing else is left.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("morse.cfg")});
}

TEST_F(SoundFileWindow, AFolderThatCannotBeWrittenGivesTheSystemsReason) {
    memo2->setPlainText(QStringLiteral("tu"));
    const QString locked = folder.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkpath(locked));
    ReadOnlyFolder read_only(locked.toStdString());
    if (!read_only.ok()) GTEST_SKIP() << "permissions do not hold here";
    ModalCloser boxes;
    choose_item([&](QWidget& d) {
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            f->selectFile(locked + QStringLiteral("/x.wav"));
            static_cast<QDialog*>(f)->accept();
        }
    });
    read_only.make_writable();
    ASSERT_EQ(boxes.texts().size(), 1);
    EXPECT_EQ(boxes.texts().first(),
              QStringLiteral("Cannot write file \"%1/x.wav\". %2")
                  .arg(locked, QString::fromLocal8Bit(std::strerror(EACCES))));
    EXPECT_TRUE(QDir(locked).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// The sound device as SDL's disk driver: what Send plays is captured to a file.
class SoundFileCapture : public SoundFileWindow {
  protected:
    bool open_at_set_up() const override { return false; }
    void SetUp() override {
        SoundFileWindow::SetUp();
        saved_driver = qgetenv("SDL_AUDIODRIVER");
        capture = folder.filePath(QStringLiteral("speaker.raw"));
        qputenv("SDL_AUDIODRIVER", "disk");
        qputenv("SDL_DISKAUDIOFILE", capture.toLocal8Bit());
        open_with_item();
    }
    void TearDown() override {
        close_window();
        qputenv("SDL_AUDIODRIVER", saved_driver);
        qunsetenv("SDL_DISKAUDIOFILE");
        SoundFileWindow::TearDown();
    }
    QByteArray saved_driver;
    QString capture;
};

TEST_F(SoundFileCapture, TheFileIsWhatSendPlaysSampleForSample) {
    ASSERT_TRUE(start_up_boxes.isEmpty()) << start_up_boxes.join('|').toStdString();
    choose_mode(3);
    child<QSpinBox>("seSpeed")->setValue(60);
    child<QSpinBox>("sePitch")->setValue(830);
    child<QComboBox>("cbSpacing")->setCurrentIndex(1);
    child<QSlider>("tbVolume")->setValue(7);
    const QString box = QStringLiteral("cq de w5ab\n5nn tu =");
    memo2->setPlainText(box);
    const Text sent = w->practice_parts().view.practice_text();
    click_from_code(child<QAbstractButton>("BitBtn3"));  // Send: draws the loudness
    const long double level = w->keyer_state().tone_level();
    w->Timer1Timer();
    const int characters = static_cast<int>(box.size() + 1);  // the line break is CR LF
    ASSERT_TRUE(pump_until(
        [&] { return w->keyer_state().chars_played == characters && !w->keyer_state().key_down; },
        120000));
    pump(300);
    close_window();  // closes the device: the capture is complete

    // The same draw for the file: Send's loudness is volume / (draw + 8).
    const auto draw = static_cast<std::uint32_t>(std::lround(7.0 / static_cast<double>(level))) - 8;
    ASSERT_LT(draw, 8u);
    ASSERT_EQ(7.0L / (draw + 8), level);
    FakeRandom random{draw};
    const QString wav = folder.filePath(QStringLiteral("practice.wav"));
    const SaveOutcome saved =
        save_practice_sound_file(nullptr, wav, sent, PracticeSound{60, 830, 1, 7}, random);
    ASSERT_EQ(saved.state, SaveOutcome::saved) << saved.error;

    const auto file = read_wav(wav);
    QFile raw(capture);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    std::vector<std::int16_t> heard(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(heard.data(), bytes.data(), heard.size() * 2);

    // Half a second of silence, the characters, a second of silence.
    const std::size_t file0 = first_sound(file), heard0 = first_sound(heard);
    ASSERT_LT(heard0, heard.size()) << "nothing was played";
    ASSERT_GT(file0, 4000u);
    std::size_t file_end = file.size();
    while (file_end > file0 && file[file_end - 1] == 0) --file_end;
    ASSERT_GT(file.size() - file_end, 8000u);
    std::size_t heard_end = heard.size();
    while (heard_end > heard0 && heard[heard_end - 1] == 0) --heard_end;

    // Sample for sample: every stretch of sound the same, in the same order, and every
    // silence between two as long as the file's. A machine busy elsewhere may start a
    // character late, which only lengthens the silence before it; the joins
    // themselves are measured by the keyer_gaps benchmark.
    const Stretches played = stretches(heard, heard0, heard_end);
    const Stretches written = stretches(file, file0, file_end);
    ASSERT_EQ(played.sounds.size(), written.sounds.size()) << "the device played another text";
    std::size_t differ = 0, added = 0;
    for (std::size_t i = 0; i < written.sounds.size(); ++i) {
        EXPECT_EQ(played.sounds[i], written.sounds[i]) << "sound " << i << " differs";
        differ += played.sounds[i] != written.sounds[i];
        if (i + 1 < written.sounds.size()) {
            EXPECT_GE(played.silences[i], written.silences[i]) << "silence " << i << " was cut";
            added += played.silences[i] - std::min(played.silences[i], written.silences[i]);
        }
    }
    EXPECT_EQ(differ, 0u);
    if (added != 0) std::printf("A late start added %zu samples of silence.\n", added);
}

// With the band off, once a text has been played and 1.5 s of silence have passed, the
// device closes and SDL's disk driver writes nothing more: nothing in the program
// keeps it open.
TEST_F(SoundFileCapture, OnceSilentTheDeviceClosesAndNothingMoreIsWritten) {
    ASSERT_TRUE(start_up_boxes.isEmpty()) << start_up_boxes.join('|').toStdString();
    choose_mode(3);
    child<QSpinBox>("seSpeed")->setValue(60);
    memo2->setPlainText(QStringLiteral("e e"));
    click_from_code(child<QAbstractButton>("BitBtn3"));
    w->Timer1Timer();
    ASSERT_TRUE(pump_until(
        [&] { return w->keyer_state().chars_played == 3 && !w->keyer_state().key_down; }, 120000));
    const SdlWaveOut& device = w->keyer_parts().device;
    ASSERT_TRUE(pump_until([&] { return !device.device_running(); }, 120000))
        << "the device is still open";
    const qint64 closed_at = QFileInfo(capture).size();
    EXPECT_GT(closed_at, 0) << "the text was played";
    // Closed, nothing writes to the file, however long one looks.
    for (int look = 0; look < 5; ++look) {
        pump(200);
        EXPECT_EQ(QFileInfo(capture).size(), closed_at) << "written after the device closed";
    }
    EXPECT_FALSE(device.device_running());
}

}  // namespace
}  // namespace practice_test
