// dashwren --band-sample: a sample of the band saved without a window or a device,
// the same for the same seed, and bad arguments refused with status 2 and one line.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <sstream>

#include "cli/band_sample_command.h"

namespace {

int run(const std::vector<std::string>& args, std::string* err_text = nullptr) {
    std::ostringstream out, err;
    const int code = run_band_sample_command(args, out, err);
    if (err_text) *err_text = err.str();
    return code;
}

QByteArray file_bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(BandSampleCommand, SavesASampleThatTheSeedRepeats) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char* name) { return dir.filePath(name).toStdString(); };
    const std::vector<std::string> common = {
        "--seconds", "3",  "--qsb",       "fast", "--flutter", "--qrn", "2",     "--qrm",
        "--snr",     "10", "--bandwidth", "300",  "--rit",     "-50",   "--wpm", "30"};
    const auto with = [&](std::string out, std::string seed) {
        std::vector<std::string> a = {"--band-sample", std::move(out)};
        a.insert(a.end(), common.begin(), common.end());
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

TEST(BandSampleCommand, BadArgumentsExitTwoWithOneLine) {
    QTemporaryDir dir;
    const std::string out = dir.filePath("x.wav").toStdString();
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
         }) {
        std::string err;
        EXPECT_EQ(run(args, &err), 2) << args.back();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(out)));
}

TEST(BandSampleCommand, AnUnwritableFolderIsReportedWithStatusOne) {
    std::string err;
    EXPECT_EQ(run({"--band-sample", "/nonexistent-folder/band.wav", "--seconds", "1"}, &err), 1);
    EXPECT_NE(err.find("/nonexistent-folder/band.wav"), std::string::npos) << err;
}

}  // namespace
