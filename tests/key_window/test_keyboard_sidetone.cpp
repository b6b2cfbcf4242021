// The whole program on a display of its own (Xvfb) with SDL's disk driver: the
// Sending drill is started from the keyboard, Left and Right Ctrl are squeezed
// through the X server (xdotool), and the sidetone written to the disk driver's file
// is the iambic B keyer's, sample for sample: dit, dah, dit... each element its exact
// length at the page's speed, one dit of space between, each sounding as the
// program's own tone does.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstring>
#include <functional>
#include <optional>
#include <vector>

#include "app/virtual_display.h"
#include "key/sidetone_voice.h"
#include "keyer/keyer.h"

namespace {

bool wait_for(const std::function<bool()>& done, int seconds = 60) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > seconds * 1000) return false;
        QThread::msleep(50);
    }
    return true;
}

// The program and its data files, without what other tests write into the same folder
// while they run (the settings files, the history and its journal): a copy taken
// halfway through one of those writes would start the program on a damaged file.
bool copy_program_folder(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString name = it.fileName();
        if (name.endsWith(QStringLiteral(".cfg")) || name.startsWith(QStringLiteral("history.sqlite")))
            continue;
        const QString target = to + QLatin1Char('/') + QDir(from).relativeFilePath(path);
        if (!QDir().mkpath(QFileInfo(target).absolutePath())) return false;
        if (!QFile::copy(path, target)) return false;
        QFile::setPermissions(target, QFile::permissions(path));
    }
    return true;
}

// Runs xdotool on the display; its output, or nothing when it failed.
std::optional<QString> xdotool(const QString& display, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral("xdotool"), args);
    if (!p.waitForFinished(30000) || p.exitCode() != 0) return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

QString window_named(const QString& display, const QString& name) {
    QString id;
    wait_for([&] {
        const auto out = xdotool(display, {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--name"), name});
        id = out ? out->section(QLatin1Char('\n'), 0, 0) : QString();
        return !id.isEmpty();
    });
    return id;
}

struct Stopper {
    QProcess* p;
    ~Stopper() {
        if (p->state() == QProcess::NotRunning) return;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
};

std::vector<std::int16_t> read_samples(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = f.readAll();
    std::vector<std::int16_t> s(static_cast<std::size_t>(bytes.size()) / 2);
    std::memcpy(s.data(), bytes.constData(), s.size() * 2);
    return s;
}

// Where each tone starts: every element starts at phase 0, so its first sample is 0
// and its second is not; a tone follows at least a dit of silence.
std::vector<std::size_t> tone_starts(const std::vector<std::int16_t>& s, std::size_t quiet) {
    std::vector<std::size_t> starts;
    std::size_t zeros = quiet;
    for (std::size_t i = 1; i < s.size(); ++i) {
        if (s[i] != 0) {
            if (zeros >= quiet) starts.push_back(i - 1);
            zeros = 0;
        } else {
            ++zeros;
        }
    }
    return starts;
}

}  // namespace

TEST(KeyboardSidetone, CtrlKeysSqueezedInTheWindowKeyTheIambicSidetoneExactly) {
    for (const char* tool : {"Xvfb", "xdotool"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed (tools/setup-debian.sh test)";
    QTemporaryDir work;
    ASSERT_TRUE(work.isValid());
    const QString run = work.filePath(QStringLiteral("run"));
    ASSERT_TRUE(copy_program_folder(QStringLiteral(DW_RUN_DIR), run));
    QDir().mkpath(work.filePath(QStringLiteral("home")));
    window_test::VirtualDisplay server(150);
    const QString display = server.name();
    ASSERT_FALSE(display.isEmpty()) << "no X server could be started";

    const QString sound = work.filePath(QStringLiteral("keyer.raw"));
    const QString sidetone = sound + QStringLiteral(".sidetone");
    QProcess program;
    Stopper stop_program{&program};
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("HOME"), work.filePath(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("home/.config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), work.filePath(QStringLiteral("home/.local/share")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("SDL_AUDIODRIVER"), QStringLiteral("disk"));
    env.insert(QStringLiteral("SDL_DISKAUDIOFILE"), sound);
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(run);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(run + QStringLiteral("/dashwren"), {});
    ASSERT_TRUE(program.waitForStarted(30000));

    const QString main = window_named(display, QStringLiteral("^Dashwren"));
    ASSERT_FALSE(main.isEmpty()) << "the main window did not come up";
    ASSERT_TRUE(xdotool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), main}));
    ASSERT_TRUE(xdotool(display, {QStringLiteral("key"), QStringLiteral("ctrl+d")}));
    const QString drills = window_named(display, QStringLiteral("^Drills$"));
    ASSERT_FALSE(drills.isEmpty()) << "Ctrl+D did not open the Drills window";
    ASSERT_TRUE(xdotool(display, {QStringLiteral("windowfocus"), QStringLiteral("--sync"), drills}));
    // The Sending page (Alt+N), then its Start button (Alt+S): keying is on once the
    // sidetone's stream has opened its file.
    ASSERT_TRUE(xdotool(display, {QStringLiteral("key"), QStringLiteral("alt+n")}));
    QThread::msleep(300);
    ASSERT_TRUE(xdotool(display, {QStringLiteral("key"), QStringLiteral("alt+s")}));
    ASSERT_TRUE(wait_for([&] { return QFile::exists(sidetone); })) << "the Sending drill did not start";
    QThread::msleep(500);

    // A squeeze: dit first, dah a moment later, both held for a while.
    ASSERT_TRUE(xdotool(display, {QStringLiteral("keydown"), QStringLiteral("Control_L"),
                                  QStringLiteral("sleep"), QStringLiteral("0.03"),
                                  QStringLiteral("keydown"), QStringLiteral("Control_R"),
                                  QStringLiteral("sleep"), QStringLiteral("0.6"),
                                  QStringLiteral("keyup"), QStringLiteral("Control_L"),
                                  QStringLiteral("keyup"), QStringLiteral("Control_R")}));
    // Until the disk driver has written a second of silence after the last tone.
    const std::size_t dot = static_cast<std::size_t>(Keyer::dot_samples_at(20));
    std::vector<std::int16_t> heard;
    ASSERT_TRUE(wait_for([&] {
        heard = read_samples(sidetone);
        const auto starts = tone_starts(heard, dot);
        return !starts.empty() && heard.size() > starts.back() + 4 * dot + 8000;
    })) << "no tone, or it never ended";
    program.terminate();
    program.waitForFinished(30000);

    const auto starts = tone_starts(heard, dot);
    ASSERT_GE(starts.size(), 3u) << "a squeeze of 0.6 s at 20 wpm is at least dit, dah, dit";
    // The program's own tone at the Key settings' defaults, for a dit and a dah.
    const auto element = [](std::int32_t n) {
        key::SidetoneVoice voice;
        voice.set_pitch(600);
        voice.set_volume(5);
        voice.mark({0, n}, true);
        std::vector<std::int16_t> out(static_cast<std::size_t>(n) + 200);
        voice.render(out.data(), out.size(), 0);
        return out;
    };
    const std::vector<std::int16_t> dit = element(static_cast<std::int32_t>(dot));
    const std::vector<std::int16_t> dah = element(static_cast<std::int32_t>(3 * dot));
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const bool is_dah = i % 2 == 1;
        const std::vector<std::int16_t>& want = is_dah ? dah : dit;
        ASSERT_LE(starts[i] + want.size(), heard.size());
        const std::vector<std::int16_t> got(heard.begin() + static_cast<std::ptrdiff_t>(starts[i]),
                                            heard.begin() + static_cast<std::ptrdiff_t>(starts[i] + want.size()));
        EXPECT_EQ(got, want) << "element " << i << (is_dah ? " (dah)" : " (dit)");
        if (i + 1 < starts.size()) {
            EXPECT_EQ(starts[i + 1] - starts[i], (is_dah ? 4 : 2) * dot) << "element " << i;
        }
    }
}
