// dashwren --band-sample: a sample of the band saved without a window or a device,
// the same for the same seed, with --callers a pile-up whose callers are heard each at
// a pitch of its own, and bad arguments refused with status 2 and one line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <cmath>
#include <sstream>

#include "app/cli/band_sample_command.h"
#include "pileup/morse_timing.h"
#include "pileup/pileup_sample.h"
#include "pileup/pitch_peaks.h"

namespace {

// Calls the command in process, with string streams standing in for the console, and judges it by
// its exit status, its error text and the WAV file it leaves. The tests go through this helper,
// read a saved file back as raw bytes, and decode those into samples where the sound itself
// matters. The pile-up test also renders the same options directly through the engine, which
// reports the callers' offsets, and looks for those pitches in the saved file. Tests that save
// work in a temporary folder of their own, so no state passes between them.
int run(const std::vector<std::string>& args, std::string* err_text = nullptr) {
    std::ostringstream out, err;
    const int code = run_band_sample_command(args, out, err);
    if (err_text) *err_text = err.str();
    return code;
}

// A file that cannot be opened gives an empty array, just as an empty file does, so a caller needs
// a size check to notice a missing save.
QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BandSampleCommand, SavesASampleThatTheSeedRepeats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    // Everything but the output path and the seed is fixed here, so a difference between two files
    // can come only from the seed.
    const std::vector<std::string> common = {
        "--seconds", "3",  "--qsb",       "fast", "--flutter", "--qrn", "2",     "--qrm",
        "--snr",     "10", "--bandwidth", "300",  "--rit",     "-50",   "--wpm", "30"};
    const auto with = [&](std::string out, std::string seed) {
        std::vector<std::string> a = {"--band-sample", std::move(out)};
        a.insert(a.end(), common.begin(), common.end());
        // The seed is joined with an equals sign while the other values are separate words, so
        // both spellings are exercised.
        a.push_back("--seed=" + seed);
        return a;
    };
    ASSERT_EQ(run(with(path("a.wav"), "9")), 0);
    ASSERT_EQ(run(with(path("b.wav"), "9")), 0);
    ASSERT_EQ(run(with(path("c.wav"), "10")), 0);
    const QByteArray a = file_bytes(dir.filePath("a.wav"));
    // A 44-byte WAV header and 3 s of 16-bit samples at 8000 per second.
    EXPECT_EQ(a.size(), 44 + 3 * 8000 * 2);
    EXPECT_EQ(a, file_bytes(dir.filePath("b.wav")));
    EXPECT_NE(a, file_bytes(dir.filePath("c.wav")));
}

// The 16-bit samples of a WAV file the command saved, after its 44-byte header.
std::vector<std::int16_t> wav_samples(const QString& path) {
    const QByteArray bytes = file_bytes(path);
    // The size test keeps a short or missing file from giving a negative count, which would turn
    // into a huge vector size. A file of 48044 bytes gives 24000 samples.
    std::vector<std::int16_t> s(bytes.size() > 44 ? (bytes.size() - 44) / 2 : 0);
    // The low byte comes first. Without the unsigned casts a low byte of 0x80 or more would extend
    // its sign over the high one; bytes 0x34 0xFF give 0xFF34, which is -204.
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[44 + 2 * i]) |
                                         static_cast<std::uint8_t>(bytes[45 + 2 * i]) << 8);
    return s;
}

TEST(BandSampleCommand, CallersRenderAPileUpHeardAtPitchesOfTheirOwn) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One and eight are the ends of the accepted range: 0 and 9 are refused in the bad-argument
    // test.
    for (const int callers : {1, 4, 8}) {
        SCOPED_TRACE(callers);
        const QString out = dir.filePath(QStringLiteral("pile%1.wav").arg(callers));
        ASSERT_EQ(run({"--band-sample", out.toStdString(), "--callers", std::to_string(callers),
                       "--seconds", "12", "--wpm", "30", "--snr", "40", "--qsb", "off",
                       "--bandwidth", "600", "--seed", "9"}),
                  0);
        const std::vector<std::int16_t> s = wav_samples(out);
        ASSERT_EQ(s.size(), 12u * 8000);
        // The engine's own account of who answered the same CQ in the same band.
        PileupSampleOptions o;
        o.callers = callers;
        o.seconds = 12;
        o.wpm = 30;
        o.conditions.snr_db = 40;
        o.conditions.qsb = Qsb::off;
        // The one condition with no argument above; the other options repeat the command line
        // value for value and must change with it.
        o.conditions.level_spread_db = 10;
        o.conditions.bandwidth_hz = 600;
        o.conditions.seed = 9;
        std::vector<double> offsets;
        render_pileup_sample(o, &offsets);
        // The count may be one off either way, but never zero: 1 caller allows 1 to 2, and 8 allow
        // 7 to 9.
        EXPECT_GE(int(offsets.size()), std::max(1, callers - 1));
        EXPECT_LE(int(offsets.size()), callers + 1);
        // Right after the CQ, a peak where each caller is, within 300 Hz of the pitch
        // (callers within a few hertz of each other heard as one pitch).
        const double cq_end = morse_seconds(u"CQ TEST QX0DAH", 30);
        // Two seconds of sound starting 0.1 s after the CQ: if it ended at 4.9 s, samples 40000 to
        // 56000.
        const auto from = std::size_t((cq_end + 0.1) * 8000), to = from + 2 * 8000;
        // The limits lie 320 Hz either side of 700, leaving 20 Hz beyond the furthest caller.
        const std::vector<double> peaks = pitch_test::peaks(s, from, to, 380, 1020, 700);
        // Only a missing peak fails; peaks that match no caller are ignored.
        for (const auto& pitch : pitch_test::heard_pitches(offsets))
            EXPECT_TRUE(pitch_test::peak_on(peaks, pitch)) << pitch.first << " to " << pitch.second;
    }
}

TEST(BandSampleCommand, BadArgumentsExitTwoWithOneLine) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("x.wav").toStdString();
    // Each row carries one fault, and every row has at least one word, which back() below relies
    // on.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--band-sample"},
             {"--band-sample", out, "other.wav"},
             {"--band-sample", dir.filePath("x.txt").toStdString()},
             {"--band-sample", out, "--seconds"},
             {"--band-sample", out, "--seconds", "0"},
             {"--band-sample", out, "--seconds", "ten"},
             {"--band-sample", out, "--qsb", "medium"},
             {"--band-sample", out, "--qrn", "4"},
             {"--band-sample", out, "--snr", "nan"},
             {"--band-sample", out, "--bandwidth", "275"},
             {"--band-sample", out, "--bandwidth", "700"},
             {"--band-sample", out, "--rit", "-501"},
             {"--band-sample", out, "--pitch", "20000"},
             {"--band-sample", out, "--wpm", "4"},
             {"--band-sample", out, "--seed", "-1"},
             {"--band-sample", out, "--flutter=yes"},
             {"--band-sample", out, "--colour", "blue"},
             {"--band-sample", out, "-x"},
             {"--band-sample", out, "--callers", "0"},
             {"--band-sample", out, "--callers", "9"},
             {"--band-sample", out, "--callers", "many"},
             {"--band-sample", out, "--callers"},
             {"--band-sample", out, "--callers", "4", "--lids", "101"},
             {"--band-sample", out, "--callers", "4", "--lids", "-1"},
             {"--band-sample", out, "--lids", "20"},
         }) {
        std::string err;
        EXPECT_EQ(run(args, &err), 2) << args.back();
        // Exactly one newline also rules out a silent refusal.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    // Checked once after all the rows, since none of them may have left this file behind.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(BandSampleCommand, AnUnwritableFolderIsReportedWithStatusOne) {
    std::string err;
    // The arguments are well formed here, so the failure comes from saving and gives 1, not 2.
    EXPECT_EQ(run({"--band-sample", "/nonexistent-folder/band.wav", "--seconds", "1"}, &err), 1);
    EXPECT_NE(err.find("/nonexistent-folder/band.wav"), std::string::npos) << err;
}

}  // namespace
