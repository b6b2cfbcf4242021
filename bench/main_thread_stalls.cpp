// How long the window stops answering while it works with large files: a timer
// on the main thread ticks every millisecond, and the longest gap between ticks,
// less that millisecond, is the stall. The real window runs offscreen with SDL's
// dummy sound driver. Prints a table: each step, its longest stall, the time until
// its outcome was there, and the outcome.
//
//   main_thread_stalls [--minutes M] [--history PATH]
//
// With --history (a history file such as `history_queries --file` makes, a million
// contacts), first the whole program is started on it and on an empty one, and the
// Drills window and the Progress window are opened on it: the first and a second
// opening of each, and the Progress window's first change of its mode filter.
//
// Steps: an effect file of M minutes (default 10) of 44.1 kHz stereo is chosen, then
// one just under the effect size cap, then that one again, then one just under the
// size decoded at once; a county list and a practice text of 2 MB of one-character
// lines are chosen and loaded; the one-character lines are sent, when whole and while
// they still go into the box; a practice text at the size limit is loaded and sent.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "contest/county_lists.h"
#include "app/drills/drills_item.h"
#include "app/drills/drills_window.h"
#include "app/effects/radio_effects.h"
#include "app/history/history_store.h"
#include "app/history/progress_window.h"
#include "app/history/window_recording.h"
#include "keyer/wav_file.h"
#include "keyer/wave_out.h"
#include "app/program/program.h"
#include "readers/text_file.h"
#include "stall_meter.h"
#include "ui_newmorse.h"
#include "app/widgets/batched_text.h"
#include "app/widgets/radio_group.h"
#include "app/window/newmorse.h"
#include "app/window/practice_parts.h"
#include "app/window/practice_text_file.h"

namespace {

// The window's own device, with a count of the loops it was given.
class CountingDevice final : public WaveOut {
  public:
    explicit CountingDevice(WaveOut* real) : real_(real) {}
    std::uint16_t open(std::function<void()> done) override { return real_->open(std::move(done)); }
    void write(const std::int16_t* samples, std::size_t count) override {
        real_->write(samples, count);
    }
    void close() override { real_->close(); }
    void play_loop(std::vector<std::int16_t> samples) override {
        last_loop_size = samples.size();
        ++loops;
        real_->play_loop(std::move(samples));
    }
    void stop_loop() override { real_->stop_loop(); }
    int loops = 0;
    std::size_t last_loop_size = 0;

  private:
    WaveOut* real_;
};

void pump_until(const std::function<bool()>& done, int ms) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 5);
}

void pump(int ms) {
    pump_until([] { return false; }, ms);
}

// A 16-bit stereo PCM file of noise, `seconds` long at `rate`.
void write_wav(const QString& path, int rate, double seconds) {
    const auto frames = static_cast<std::uint32_t>(std::lround(rate * seconds));
    const std::uint32_t data_bytes = frames * 4;
    QByteArray f;
    const auto put = [&f](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) f += static_cast<char>((v >> (8 * i)) & 0xff);
    };
    f += "RIFF";
    put(36 + data_bytes, 4);
    f += "WAVEfmt ";
    put(16, 4);
    put(1, 2);
    put(2, 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * 4, 4);
    put(4, 2);
    put(16, 2);
    f += "data";
    put(data_bytes, 4);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    file.write(f);
    QByteArray block(1 << 20, '\0');
    std::uint32_t seed = 1;
    for (auto& b : block) b = static_cast<char>((seed = seed * 1103515245 + 12345) >> 24);
    for (std::uint32_t left = data_bytes; left > 0;) {
        const auto n = std::min<std::uint32_t>(left, static_cast<std::uint32_t>(block.size()));
        file.write(block.constData(), n);
        left -= n;
    }
}

void report(const char* step, double stall_ms, double done_ms, const QString& outcome) {
    std::printf("| %s | %.1f | %.0f | %s |\n", step, stall_ms, done_ms,
                outcome.toUtf8().constData());
    std::fflush(stdout);
}

// Runs `step` from the event loop and keeps the loop going until `done`: the longest
// stall of the main thread, and the time until done.
void timed_step(
    StallMeter& meter, const char* step, const std::function<void()>& act,
    const std::function<bool()>& done,
    const std::function<QString()>& outcome = [] { return QStringLiteral("-"); }) {
    pump(200);
    QElapsedTimer t;
    QTimer::singleShot(0, [&] {
        meter.reset();
        t.start();
        act();
    });
    QApplication::processEvents();
    while (!t.isValid() || !done()) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        if (t.isValid() && t.elapsed() > 600000) break;
    }
    const double done_ms = static_cast<double>(t.elapsed());
    report(step, meter.worst_ms(), done_ms, outcome());
}

// The program started on a history, and its Drills and Progress windows opened.
void history_steps(const QString& history, const QString& folder) {
    StallMeter meter;
    std::optional<Program> program;
    const auto start = [&](const char* step, const QString& path) {
        timed_step(
            meter, step,
            [&] {
                ProgramParts parts;
                parts.history_path = path;
                program.emplace(assemble_program(parts));
                program->window->show();
            },
            [&] { return program.has_value(); },
            [&] {
                const QString notice = program->history->store().notice();
                return notice.isEmpty() ? QStringLiteral("recording") : notice;
            });
    };
    start("program started, empty history", QDir(folder).filePath(QStringLiteral("empty.sqlite")));
    program.reset();
    pump(300);
    start("program started, the large history", history);
    DrillsItem& drills = *program->drills;
    for (const char* step : {"Drills window first opened", "Drills window opened again"}) {
        timed_step(
            meter, step, [&] { drills.open_drills_window(); },
            [&] {
                auto* weakest = drills.drills_window()->findChild<QWidget*>(
                    QStringLiteral("WeakestCharacters"));
                return drills.weights().weakest(1).size() == 1 && weakest && weakest->isVisible();
            },
            [&] {
                const auto weakest = drills.weights().weakest(1);
                return QStringLiteral("weakest: %1")
                    .arg(weakest.empty() ? QStringLiteral("none") : QString(QChar(weakest[0].ch)));
            });
        drills.drills_window()->close();
    }
    ProgressWindow* progress = nullptr;
    for (const char* step : {"Progress window first opened", "Progress window opened again"}) {
        timed_step(
            meter, step, [&] { progress = program->history->open_progress_window(); },
            [&] { return progress && progress->charts_ready(); });
        if (std::string(step).find("again") == std::string::npos) {
            auto* mode = progress->findChild<QComboBox*>(QStringLiteral("ModeFilter"));
            timed_step(
                meter, "Progress: mode filter Run, first time", [&] { mode->setCurrentIndex(1); },
                [&] { return progress->charts_ready(); });
            mode->setCurrentIndex(0);
            pump_until([&] { return progress->charts_ready(); }, 600000);
        }
        progress->close();
    }
    program->window->close();
    program.reset();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    double minutes = 10;
    QString history;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--minutes") minutes = std::atof(argv[++i]);
        if (std::string(argv[i]) == "--history") history = QFile::decodeName(argv[++i]);
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString settings_folder = dir.filePath(QStringLiteral("settings"));
    QDir().mkpath(settings_folder);
    set_settings_folder(settings_folder);
    const QString working = QDir::currentPath();
    QDir::setCurrent(dir.path());

    BoxCloser boxes;
    if (!history.isEmpty()) {
        std::printf(
            "| Step | Longest stall (ms) | Done after (ms) | Outcome |\n|---|---|---|---|\n");
        history_steps(QFileInfo(history).absoluteFilePath(), dir.path());
    }
    TCWFM window;
    window.show();
    pump(300);
    window.timer1().stop();  // the engine's tick is started by hand below
    StallMeter meter;
    pump(200);
    meter.reset();
    pump(500);
    std::printf("| Step | Longest stall (ms) | Done after (ms) | Outcome |\n|---|---|---|---|\n");
    report("idle window", meter.worst_ms(), 0, QStringLiteral("-"));

    Ui::TCWFM& ui = *window.form();
    RadioEffects& effects = window.practice_parts().effects;
    WaveOut* real_device = effects.device();
    CountingDevice device(real_device);
    effects.attach(&device);
    // One effect button: the longest stall from the click until the loop plays or
    // the file is reported.
    const auto choose_effect = [&](const char* step) {
        ui.RadioButton4->click();
        boxes.last.clear();
        pump(100);
        const int loops = device.loops;
        meter.reset();
        QElapsedTimer t;
        t.start();
        ui.RadioButton2->click();
        pump_until([&] { return !boxes.last.isEmpty() || device.loops > loops; }, 60000);
        const double done = static_cast<double>(t.elapsed());
        pump(20);
        report(step, meter.worst_ms(), done,
               boxes.last.isEmpty() ? QStringLiteral("plays a loop of %1 s")
                                          .arg(device.last_loop_size / 8000.0, 0, 'f', 1)
                                    : boxes.last);
    };

    const QString qrm = dir.filePath(QStringLiteral("qrm.wav"));
    write_wav(qrm, 44100, minutes * 60);
    choose_effect("10-minute 44.1 kHz stereo effect chosen");
    // Just under the cap: a minute and a half of 44.1 kHz stereo, decoded on the
    // decoder's thread.
    write_wav(qrm, 44100, (static_cast<double>(kMostEffectFileBytes) - 1024) / (44100.0 * 4));
    choose_effect("95 s 44.1 kHz stereo effect (just under the cap) chosen");
    choose_effect("the same effect chosen again (remembered)");
    // The largest file still decoded at once, on the main thread.
    write_wav(qrm, 44100,
              (static_cast<double>(RadioEffects::kDecodeAtOnceBytes) - 1024) / (44100.0 * 4));
    choose_effect("effect just under the size decoded at once chosen");
    ui.RadioButton4->click();
    effects.attach(real_device);

    // A practice text at the size limit: lines of words, as a book would be.
    const QString text_path = dir.filePath(QStringLiteral("practice.txt"));
    {
        QFile f(text_path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray line =
            "CQ CQ DE QX0DAH QX0DAH THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG\r\n";
        qint64 written = 0;
        while (written + line.size() <= static_cast<qint64>(kMostTextBytes))
            written += f.write(line);
    }
    // The worst text the limits let through: 2 MB of one-character lines, as a county
    // list (read from the working folder) and as a practice text.
    const QString one_char_lines = dir.filePath(QStringLiteral("lines.txt"));
    {
        QFile f(one_char_lines);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(QByteArray("A\r\n").repeated(static_cast<int>(kMostTextBytes / 3)));
    }
    QFile::copy(one_char_lines,
                dir.filePath(QString::fromLatin1(county_file_name(CountyFile::kTxCounties))));
    // A contest type chosen: the longest stall until the list is whole, and the time
    // until then.
    const auto choose_contest = [&](const char* step, int index, int lines) {
        pump(100);
        meter.reset();
        QElapsedTimer county;
        county.start();
        set_radio_group_index(ui.RadioGroup1, index);
        const double call_ms = static_cast<double>(county.elapsed());
        pump_until([&] { return ui.ListBox1->count() == lines; }, 120000);
        const double whole_ms = static_cast<double>(county.elapsed());
        pump(300);
        report(step, meter.worst_ms(), whole_ms,
               QStringLiteral("%1 lines listed; the call returned after %2 ms")
                   .arg(ui.ListBox1->count())
                   .arg(call_ms, 0, 'f', 0));
    };
    const int county_lines = static_cast<int>(kMostTextBytes / 3);
    choose_contest("county list of 2 MB of one-character lines chosen", 1, county_lines);
    choose_contest("then the international contest (the list emptied)", 0, 0);

    window.findChild<QComboBox*>(QStringLiteral("cbMode"))->setCurrentIndex(3);
    Q_EMIT window.findChild<QComboBox*>(QStringLiteral("cbMode"))->activated(3);
    pump(300);
    // Reading and decoding alone, one call on the main thread: its whole time is a
    // stall. The county list reads lines, the practice box one text.
    const auto read_alone = [&](const char* step, const QString& path) {
        QElapsedTimer t;
        t.start();
        const std::size_t lines = read_text_lines(path.toStdString()).lines.size();
        const double lines_ms = static_cast<double>(t.elapsed());
        t.restart();
        const std::size_t chars = read_joined_text(path.toStdString(), u"\n").text.size();
        const double joined_ms = static_cast<double>(t.elapsed());
        report(step, joined_ms, joined_ms,
               QStringLiteral("%1 characters; as %2 lines apart: %3 ms")
                   .arg(chars)
                   .arg(lines)
                   .arg(lines_ms, 0, 'f', 0));
    };
    read_alone("practice text at the 2 MB limit: reading and decoding alone", text_path);
    read_alone("2 MB of one-character lines: reading and decoding alone", one_char_lines);
    // Load Practice Text: the longest stall from the call until the box is whole and
    // has settled, and the time until it was whole.
    const auto load_text = [&](const char* step, const QString& path) {
        pump(100);
        meter.reset();
        QElapsedTimer load;
        load.start();
        const bool loaded = load_practice_text(ui.Memo2, path, &window);
        const double call_ms = static_cast<double>(load.elapsed());
        pump_until([&] { return !text_fill_under_way(ui.Memo2); }, 120000);
        const double whole_ms = static_cast<double>(load.elapsed());
        pump(500);
        const QTextDocument& doc = *ui.Memo2->document();
        report(step, meter.worst_ms(), whole_ms,
               loaded ? QStringLiteral("%1 lines, %2 characters; the call returned after %3 ms")
                            .arg(doc.blockCount())
                            .arg(doc.characterCount())
                            .arg(call_ms, 0, 'f', 0)
                      : boxes.last);
    };
    load_text("practice text at the 2 MB limit loaded", text_path);
    load_text("practice text of 2 MB of one-character lines loaded", one_char_lines);

    // Send: the click, then 2 s of sending.
    const auto send = [&](const char* step) {
        window.timer1().start();
        pump(300);
        meter.reset();
        QElapsedTimer click;
        click.start();
        ui.BitBtn3->click();
        const double send_ms = static_cast<double>(click.elapsed());
        pump(2000);
        report(step, meter.worst_ms(), send_ms,
               QStringLiteral("sending %1 characters")
                   .arg(window.simulator_state().station_msg.size()));
        ui.BitBtn1->click();  // Stop
        window.timer1().stop();
        pump(500);
    };
    send("practice text of 2 MB of one-character lines sent (click and 2 s of sending)");
    // Sent while it is still going into the box: the whole text is sent.
    load_practice_text(ui.Memo2, one_char_lines, &window);
    send("the same sent while it goes into the box");
    pump_until([&] { return !text_fill_under_way(ui.Memo2); }, 120000);
    load_text("practice text at the 2 MB limit loaded over the 700,000 lines", text_path);
    send("practice text at the 2 MB limit sent (click and 2 s of sending)");

    QDir::setCurrent(working);
    return 0;
}
