// dashwren --band-sample --callers N --answers KEY.csv: the answer key of a rendered
// pile-up, one line per caller heard, and each caller is found in the sound where the
// key puts it: its tone rises at its pitch at the moment the key gives.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>
#include <sstream>

#include "app/cli/band_sample_command.h"
#include "keyer/text.h"
#include "pileup/morse_timing.h"
#include "pileup/pitch_peaks.h"

namespace {

std::vector<std::int16_t> wav_samples(const QString& path) {
    QFile f(path);
    const QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    std::vector<std::int16_t> s(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                         static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
    return s;
}

// The power at `hz` in the 0.2 s after `at`, and in the 0.2 s before it.
struct Rise {
    double before, after;
};
Rise rise_at(const std::vector<std::int16_t>& s, std::size_t at, double hz) {
    const std::size_t span = 1600;
    const std::size_t from = at >= span ? at - span : 0, to = std::min(s.size(), at + span);
    return {at > from ? pitch_test::power_at(s, from, at, hz) : 0.0,
            pitch_test::power_at(s, at, to, hz)};
}

// The pitch within 15 Hz of `around` whose power rises most at `at`: where a station
// that starts then is heard (another caller further off does not pull it).
double rising_pitch(const std::vector<std::int16_t>& s, std::size_t at, double around) {
    double best = around, best_rise = -1e300;
    for (double hz = around - 15; hz <= around + 15; hz += 1) {
        const Rise r = rise_at(s, at, hz);
        if (r.after - r.before > best_rise) {
            best_rise = r.after - r.before;
            best = hz;
        }
    }
    return best;
}

TEST(BandSampleAnswers, TheKeyPutsEachCallerWhereTheSoundHasIt) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* callers;
        const char* rit;
    } cases[] = {{"4", "0"}, {"6", "50"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.callers);
        const QString out = dir.filePath(QStringLiteral("pile.wav"));
        const QString key = dir.filePath(QStringLiteral("key.csv"));
        std::ostringstream o, e;
        ASSERT_EQ(run_band_sample_command(
                      {"--band-sample", out.toStdString(), "--callers", c.callers, "--seconds",
                       "20", "--wpm", "26", "--snr", "40", "--qsb", "off", "--bandwidth", "600",
                       "--rit", c.rit, "--seed", "4", "--answers", key.toStdString()},
                      o, e),
                  0)
            << e.str();
        const std::vector<std::int16_t> s = wav_samples(out);
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines[0], QStringLiteral("call,pitch_hz,wpm,first_call_s"));
        // Callers close to each other (zero-beat ones, as on the air) are heard as one
        // pitch, and within 50 Hz a neighbour's tone leaks into the 0.2 s that the rise
        // is measured over: only the callers that stand apart can be told by their rise.
        const auto pitch_of = [&](int i) { return lines[i].split(QLatin1Char(','))[1].toDouble(); };
        const auto alone = [&](int i) {
            for (int j = 1; j < lines.size(); ++j)
                if (j != i && std::fabs(pitch_of(j) - pitch_of(i)) < 50) return false;
            return true;
        };
        double previous = 0;
        int heard_alone = 0;
        for (int i = 1; i < lines.size(); ++i) {
            SCOPED_TRACE(lines[i].toStdString());
            const QStringList f = lines[i].split(QLatin1Char(','));
            ASSERT_EQ(f.size(), 4);
            EXPECT_FALSE(f[0].isEmpty());
            const double pitch = f[1].toDouble();
            const int wpm = f[2].toInt();
            const double first = f[3].toDouble();
            EXPECT_GE(wpm, 26 - 3);
            EXPECT_LE(wpm, 26 + 5);
            EXPECT_GE(first, previous);  // in the order first heard
            previous = first;
            ASSERT_LT(first * 8000, double(s.size()));
            if (!alone(i)) continue;
            ++heard_alone;
            const auto at = static_cast<std::size_t>(first * 8000 + 0.5);
            // A tone starts there: well above what was at that pitch just before.
            const Rise r = rise_at(s, at, pitch);
            EXPECT_GT(r.after, 4 * r.before);
            EXPECT_NEAR(rising_pitch(s, at, pitch), pitch, 5);
        }
        EXPECT_GE(heard_alone, 2);
    }
}

// The callers' speeds and the CQ as asked: every caller in the key sends within the
// range around --wpm, and the first answers come right after the CQ asked for ends
// (the CQ starts the sample), however long it is.
TEST(BandSampleAnswers, CallersSendAtTheSpeedsAskedAndAnswerTheCqAsked) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        const char* slowest;
        const char* fastest;
        const char* cq;
        Text sent;  // the CQ as sent
        int low, high;
    } cases[] = {
        {"-6", "-2", "CQ <call>", u"CQ QX0DAH", 18, 22},
        {"0", "8", "test <call> <call> test", u"CQ TEST QX0DAH QX0DAH TEST", 24, 32},
        {"3", "3", "CQ CQ CQ TEST <call>", u"CQ CQ CQ TEST QX0DAH", 27, 27},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cq);
        const QString out = dir.filePath(QStringLiteral("pile.wav"));
        const QString key = dir.filePath(QStringLiteral("key.csv"));
        std::ostringstream o, e;
        ASSERT_EQ(run_band_sample_command(
                      {"--band-sample", out.toStdString(), "--callers", "6", "--seconds", "40",
                       "--wpm", "24", "--slowest", c.slowest, "--fastest", c.fastest, "--cq",
                       c.cq, "--seed", "9", "--answers", key.toStdString()},
                      o, e),
                  0)
            << e.str();
        QFile f(key);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QStringList lines =
            QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_GE(lines.size(), 4);
        for (int i = 1; i < lines.size(); ++i) {
            const QStringList fields = lines[i].split(QLatin1Char(','));
            ASSERT_EQ(fields.size(), 4);
            EXPECT_GE(fields[2].toInt(), c.low) << lines[i].toStdString();
            EXPECT_LE(fields[2].toInt(), c.high) << lines[i].toStdString();
        }
        const double cq_end = morse_seconds(c.sent, 24);
        const double first = lines[1].split(QLatin1Char(','))[3].toDouble();
        EXPECT_GT(first, cq_end);
        EXPECT_LT(first, cq_end + 1.0);
    }

    // Options that make no sense are said, and nothing is written.
    const std::string out = dir.filePath(QStringLiteral("bad.wav")).toStdString();
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--band-sample", out, "--callers", "4", "--slowest", "-21"},
             {"--band-sample", out, "--callers", "4", "--fastest", "21"},
             {"--band-sample", out, "--callers", "4", "--slowest", "2", "--fastest", "1"},
             {"--band-sample", out, "--callers", "4", "--slowest", "6"},
             {"--band-sample", out, "--callers", "4", "--cq", "  "},
             {"--band-sample", out, "--slowest", "-1"},
             {"--band-sample", out, "--cq", "CQ"},
             {"--band-sample", out, "--agc", "medium"},
         }) {
        std::ostringstream o, e;
        EXPECT_EQ(run_band_sample_command(args, o, e), 2) << args.back();
        const std::string said = e.str();
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(BandSampleAnswers, AKeyWithoutAPileUpOrThatCannotBeWrittenIsSaid) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string out = dir.filePath(QStringLiteral("x.wav")).toStdString();
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    } cases[] = {
        {{"--band-sample", out, "--answers", dir.filePath("k.csv").toStdString()}, 2,
         "--answers needs --callers"},
        {{"--band-sample", out, "--callers", "2", "--seconds", "2", "--answers",
          dir.filePath("no/such/folder/k.csv").toStdString()},
         1, "answer key could not be written"},
    };
    for (const Case& c : cases) {
        std::ostringstream o, e;
        EXPECT_EQ(run_band_sample_command(c.args, o, e), c.status);
        EXPECT_NE(e.str().find(c.says), std::string::npos) << e.str();
    }
}

}  // namespace
