// dashwren --render: the practice text from a file or standard input to a sound file,
// with no window and no sound device; its errors, each one line with its exit code.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/cli/render_command.h"
#include "keyer/random_source.h"
#include "practice/practice_render.h"
#include "read_only_folder.h"
#include "soundfile/sound_writer.h"

namespace {

class RenderCommand : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    std::string path(const std::string& name) const {
        return dir.filePath(QString::fromStdString(name)).toStdString();
    }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string bytes_of(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // Runs the command; its output and error text are kept in out and err.
    int run(std::vector<std::string> args, const std::string& input = {}, bool progress = false) {
        std::istringstream in(input);
        out.str({});
        err.str({});
        return run_render_command(args, in, out, err, progress);
    }
    QTemporaryDir dir;
    std::ostringstream out, err;
};

TEST_F(RenderCommand, BadArgumentsAndUnusableFilesGiveOneLineAndTheirExitCode) {
    const std::string in = write("in.txt", "cq de w5ab\n");
    const std::string wav = path("out.wav");
    std::filesystem::create_directory(path("locked"));
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string says;
    } cases[] = {
        {{"--render"}, 2, "needs an INPUT and an OUTPUT file, 0 given"},
        {{"--render", in}, 2, "needs an INPUT and an OUTPUT file, 1 given"},
        {{"--render", in, wav, "more.wav"}, 2, "3 given"},
        {{"--render", in, path("out.xyz")},
         2,
         "OUTPUT must end in one of .wav, .flac, .ogg, .opus"},
        {{"--render", in, path("out")}, 2, "OUTPUT must end in one of"},
        {{"--render", in, wav, "--wpm", "fast"}, 2, "--wpm needs a whole number, not \"fast\""},
        {{"--render", in, wav, "--wpm"}, 2, "--wpm needs a value"},
        {{"--render", in, wav, "--pitch=7e2"}, 2, "--pitch needs a whole number, not \"7e2\""},
        {{"--render", in, wav, "--volume", "3.5"}, 2, "--volume needs a whole number"},
        {{"--render", in, wav, "--volume", ""}, 2, "--volume needs a whole number, not \"\""},
        {{"--render", in, wav, "--wpm", "99999999999"}, 2, "--wpm needs a whole number"},
        {{"--render", in, wav, "--seed", "-1"},
         2,
         "--seed needs a whole number from 0 to 4294967295; \"-1\" is out of range"},
        {{"--render", in, wav, "--spacing", "wide"}, 2, "--spacing is normal, medium or long"},
        {{"--render", in, wav, "--speed", "20"}, 2, "unknown option --speed"},
        {{"--render", in, wav, "-w"}, 2, "unknown option -w"},
        {{"--render", path("missing.txt"), wav}, 1, std::strerror(ENOENT)},
        {{"--render", dir.path().toStdString(), wav}, 1, "It is a folder, not a file."},
        {{"--render", write("empty.txt", "\r\n"), wav}, 1, "There is no text to send"},
        // Nothing in them has a code: Send would key only silence.
        {{"--render", write("spaces.txt", "   \r\n\t \n  "), wav},
         1,
         "There is nothing to send in \"" + path("spaces.txt") +
             "\": it holds only spaces and characters that have no Morse code."},
        {{"--render", write("no-code.txt", "\"'():;<> {}~ \xc3\xa9 \xe2\x82\xac"), wav},
         1,
         "There is nothing to send"},
        {{"--render", in, path("nowhere/out.wav")}, 1, std::strerror(ENOENT)},
        {{"--render", in, path("locked/out.wav")}, 1, std::strerror(EACCES)},
    };
    ReadOnlyFolder locked(path("locked"));
    for (const Case& c : cases) {
        std::string line;
        for (const std::string& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        if (c.code == 1 && c.says == std::strerror(EACCES) && !locked.ok()) continue;
        EXPECT_EQ(run(c.args), c.code);
        const std::string said = err.str();
        EXPECT_EQ(said.rfind("dashwren: ", 0), 0u) << said;
        EXPECT_NE(said.find(c.says), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_EQ(out.str(), "");
        EXPECT_FALSE(std::filesystem::exists(wav));
    }
    locked.make_writable();
    EXPECT_TRUE(std::filesystem::is_empty(path("locked")));
}

TEST_F(RenderCommand, HelpPrintsTheUsage) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"--render", "a.txt", "--help"}}) {
        EXPECT_EQ(run(args), 0);
        EXPECT_NE(out.str().find("dashwren --render INPUT OUTPUT [--wpm N] [--pitch HZ]"),
                  std::string::npos)
            << out.str();
        EXPECT_EQ(err.str(), "");
    }
    EXPECT_TRUE(wants_render_command({"--help"}));
    EXPECT_TRUE(wants_render_command({"--render", "x"}));
    EXPECT_FALSE(wants_render_command({}));
    EXPECT_FALSE(wants_render_command({"-style", "fusion"}));  // Qt's own options still reach Qt
}

// Every way of giving the text, and of giving a setting, that means the same sends the
// same: the file's encodings as Load Practice Text reads them, standard input, letter
// case, the two forms of an option, and the ends of their ranges.
TEST_F(RenderCommand, SameTextAndSettingsGiveTheSameFile) {
    const std::string utf8 = write("utf8.txt", "cq de w5ab\r\n73 \xc3\xa9");
    const std::string cp1252 = write("cp1252.txt", "CQ DE W5AB\n73 \xe9");
    std::string utf16 = "\xff\xfe";
    for (char16_t c : std::u16string(u"cq de w5ab\n73 \u00e9")) {
        utf16 += static_cast<char>(c & 0xFF);
        utf16 += static_cast<char>(c >> 8);
    }
    write("utf16.txt", utf16);
    const std::vector<std::string> settings = {
        "--wpm", "75", "--pitch", "600", "--spacing", "Long", "--volume", "10", "--seed", "42"};
    const auto render = [&](const std::string& input, std::vector<std::string> options,
                            const std::string& stdin_text = {}) {
        const std::string out_file = path("same.wav");
        std::vector<std::string> args = {"--render", input, out_file};
        args.insert(args.end(), options.begin(), options.end());
        EXPECT_EQ(run(args, stdin_text), 0) << err.str();
        const std::string bytes = bytes_of(out_file);
        std::filesystem::remove(out_file);
        return bytes;
    };
    const std::string reference = render(utf8, settings);
    ASSERT_GT(reference.size(), 44u + 8000u * 3);
    EXPECT_EQ(render(cp1252, settings), reference);
    EXPECT_EQ(render(path("utf16.txt"), settings), reference);
    EXPECT_EQ(render("-", settings, "cq de w5ab\n73 \xc3\xa9"), reference);
    EXPECT_EQ(render(utf8, {"--wpm=75", "--pitch=600", "--spacing=long", "--volume=10", "--seed=42"}),
              reference);
    // Another speed is another file.
    EXPECT_NE(render(utf8, {"--wpm", "74", "--pitch", "600", "--spacing", "long", "--volume", "10",
                            "--seed", "42"}),
              reference);
}

TEST_F(RenderCommand, ProgressLineOnlyWhenAsked) {
    const std::string in = write("in.txt", "paris paris");
    EXPECT_EQ(run({"--render", in, path("a.ogg")}, {}, true), 0);
    const std::string shown = err.str();
    EXPECT_NE(shown.find("\rRendering: 100% (11 of 11 characters)\n"), std::string::npos) << shown;
    EXPECT_EQ(run({"--render", in, path("b.ogg")}, {}, false), 0);
    EXPECT_EQ(err.str(), "");
}

// An OUTPUT that is there is replaced and keeps its permissions; a read-only one is
// refused, as one line that says how to replace it, until --force is given.
TEST_F(RenderCommand, AReadOnlyOutputNeedsForce) {
    const std::string in = write("in.txt", "tu 73");
    const std::string wav = write("out.wav", "mine");
    namespace fs = std::filesystem;
    fs::permissions(wav, fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(run({"--render", in, wav}), 1);
    const std::string said = err.str();
    EXPECT_NE(said.find("It is read-only"), std::string::npos) << said;
    EXPECT_NE(said.find("Give --force to replace it."), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(bytes_of(wav), "mine");
    EXPECT_EQ(run({"--render", in, wav, "--force"}), 0) << err.str();
    EXPECT_NE(bytes_of(wav), "mine");
    EXPECT_EQ(fs::status(wav).permissions(), fs::perms::owner_read | fs::perms::group_read);
    const std::string usage = (run({"--help"}), out.str());
    EXPECT_NE(usage.find("--force"), std::string::npos);
}

// The program itself, with no display and no sound: a window or a device would fail.
TEST_F(RenderCommand, TheProgramRendersWithoutADisplay) {
    const std::string in = write("in.txt", "tu 73");
    const std::string ogg = path("no display.ogg");
    const std::string cmd =
        "env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=none '" +
        std::string(DW_RUN_DIR) + "/dashwren' --render '" + in + "' '" + ogg + "' --seed 1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    EXPECT_GT(std::filesystem::file_size(ogg), 1000u);
    // And bad arguments come back as exit code 2 from the program too.
    EXPECT_EQ(WEXITSTATUS(std::system((cmd + " --wpm x 2> /dev/null").c_str())), 2);
}

// Inputs past a limit, and an input that cannot be read, say which and why.
TEST_F(RenderCommand, InputsPastTheLimitsSayWhatWasWrong) {
    const std::string wav = path("limits.wav");
    const std::string in = write("in.txt", "cq");
    const std::string limit(2 * 1024 * 1024, 'e');
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string stdin_text;
        int code;
        std::string says;
    } cases[] = {
        {"a speed past what a number holds",
         {"--render", in, wav, "--wpm", "99999999999999999999"},
         {},
         2,
         "--wpm needs a whole number from 5 to 75; \"99999999999999999999\" is out of range"},
        {"a seed past what a number holds",
         {"--render", in, wav, "--seed", "4294967296"},
         {},
         2,
         "--seed needs a whole number from 0 to 4294967295; \"4294967296\" is out of range"},
        {"a device that never ends",
         {"--render", "/dev/zero", wav},
         {},
         1,
         "Cannot read file \"/dev/zero\". It holds more than 2 MB; text files of more than "
         "2 MB are not read."},
        {"standard input one byte past the limit",
         {"--render", "-", wav},
         limit + "e",
         1,
         "Cannot read standard input. It holds more than 2 MB; text files of more than 2 MB "
         "are not read."},
        // At the limit it is read: what stops it then is the length of the sound.
        {"standard input at the limit", {"--render", "-", wav}, limit, 1, "A WAV file holds"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(run(c.args, c.stdin_text), c.code);
        EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
        EXPECT_FALSE(std::filesystem::exists(wav));
    }
}

// The program started with standard input closed (as "<&-" does) says it could not read
// it, rather than that it held no text.
TEST_F(RenderCommand, AClosedStandardInputIsSaid) {
    const std::string cmd = "'" + std::string(DW_RUN_DIR) + "/dashwren' --render - '" +
                            path("closed.wav") + "' <&- 2> '" + path("said.txt") + "'";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1) << cmd;
    EXPECT_EQ(bytes_of(path("said.txt")),
              std::string("dashwren: Cannot read standard input. ") + std::strerror(EBADF) + "\n");
}

// Ctrl+C, a hang-up or a terminate while the sound is written stops the program at
// once: the temporary file goes, a file of that name from before stays as it was, and
// the exit status is the shell's for that signal. Both commands that write a sound
// file do so, by the same handler.
TEST_F(RenderCommand, ASignalStopsTheSaveAndLeavesNoTemporaryFile) {
    // Some minutes of work at 5 wpm: the signal always comes while it is written.
    const std::string in = write("long.txt", std::string(200000, 'e'));
    // Ten minutes of the band, encoded as Opus (the slowest to encode): a second or two
    // of writing after the rendering.
    const bool opus = sound_format_available(SoundFormat::opus);
    const std::string band_file = opus ? "band.opus" : "band.ogg";
    struct Command {
        const char* name;
        std::string output;
        QStringList args;  // after OUTPUT
    } commands[] = {
        {"--render", "out.flac", {QStringLiteral("--wpm"), QStringLiteral("5")}},
        {"--band-sample", band_file, {QStringLiteral("--seconds"), QStringLiteral("600")}},
    };
    struct Case {
        const char* name;
        int signal;
    } cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}};
    for (const Command& command : commands) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(command.name) + " " + c.name);
            const std::string out_file = write(command.output, "from before");
            QStringList args = {QString::fromLatin1(command.name)};
            if (command.name == std::string("--render")) args << QString::fromStdString(in);
            args << QString::fromStdString(out_file) << command.args;
            QProcess process;
            process.start(QStringLiteral(DW_RUN_DIR "/dashwren"), args);
            ASSERT_TRUE(process.waitForStarted(30000));
            const auto part = [&] {
                for (const auto& e : std::filesystem::directory_iterator(dir.path().toStdString()))
                    if (e.path().extension() == ".part") return true;
                return false;
            };
            QElapsedTimer waited;
            waited.start();
            while (!part() && process.state() == QProcess::Running && waited.elapsed() < 240000)
                QThread::msleep(10);
            ASSERT_TRUE(part()) << process.readAllStandardError().data();
            ::kill(static_cast<pid_t>(process.processId()), c.signal);
            const bool ended = process.waitForFinished(60000);
            if (!ended) process.kill();
            ASSERT_TRUE(ended);
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 128 + c.signal);
            EXPECT_EQ(process.readAllStandardError().toStdString(),
                      "dashwren: Stopped by " + std::string(c.name) + "; \"" + out_file +
                          "\" was not written.\n");
            EXPECT_FALSE(part());
            EXPECT_EQ(bytes_of(out_file), "from before");
        }
    }
}

}  // namespace

namespace {

// The samples of a 16-bit mono WAV file written by the command.
std::vector<std::int16_t> wav_samples(const std::string& bytes) {
    constexpr std::size_t kHeader = 44;
    std::vector<std::int16_t> s((bytes.size() - kHeader) / 2);
    std::memcpy(s.data(), bytes.data() + kHeader, s.size() * 2);
    return s;
}

}  // namespace

// --farnsworth and --wordsworth key the characters at --wpm and stretch the gaps:
// the file holds exactly what the practice rendering gives for the same sound.
TEST_F(RenderCommand, FarnsworthAndWordsworthGapsToTheSample) {
    const std::string in = write("in.txt", "paris paris");
    struct Case {
        std::vector<std::string> options;
        StretchKind kind;
        int effective;
    } cases[] = {
        {{"--farnsworth", "12", "--wpm", "25"}, StretchKind::kFarnsworth, 12},
        {{"--wpm=25", "--wordsworth=12"}, StretchKind::kWordsworth, 12},
        {{"--wpm", "25", "--farnsworth", "5"}, StretchKind::kFarnsworth, 5},    // the slowest
        {{"--wpm", "25", "--farnsworth", "40"}, StretchKind::kFarnsworth, 25},  // no stretch
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--render", in, path("fw.wav"), "--seed", "3"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        ASSERT_EQ(run(args), 0) << err.str();
        PracticeSound sound;
        sound.wpm = 25;
        sound.stretch = c.kind;
        sound.effective_wpm = c.effective;
        ClockSeededRandom random;
        random.seed(3);
        EXPECT_EQ(wav_samples(bytes_of(path("fw.wav"))),
                  PracticeRender(u"paris paris", sound, random).all())
            << c.options[1];
        if (&c == &cases[0]) {
            // 25 wpm (a dot of 384 samples) heard at 12: each character ends with a
            // gap of 4,436 samples, the word with one of 10,351:
            // 2 x (31 dots + 5 gaps) + the space's 10,351 - 4,436.
            EXPECT_EQ(wav_samples(bytes_of(path("fw.wav"))).size(),
                      4000u + 2 * (31 * 384 + 5 * 4436) + (10351 - 4436) + 8000u);
        }
    }
    EXPECT_EQ(run({"--render", in, path("x.wav"), "--farnsworth", "12", "--wordsworth", "12"}), 2);
    EXPECT_NE(err.str().find("cannot be used together"), std::string::npos) << err.str();
    EXPECT_EQ(run({"--render", in, path("x.wav"), "--farnsworth", "slow"}), 2);
    EXPECT_NE(err.str().find("--farnsworth needs a whole number"), std::string::npos);
}
