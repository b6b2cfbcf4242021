// Saving a rendering: every format reads back with libsndfile at the right length
// and loudness, the file appears only when complete, and a failure or Cancel leaves
// nothing behind (an existing file of that name stays as it was).
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>

#include "app/read_only_folder.h"
#include "fakes/fake_random.h"
#include "sound_file_helpers.h"
#include "soundfile/save_sound_file.h"

namespace {

const Text kText = u"CQ CQ DE W5AB W5AB K";

std::vector<std::int16_t> rendering(const Text& text, std::uint32_t draw = 2) {
    FakeRandom random{draw};
    PracticeRender r(text, PracticeSound{25, 700, 0, 5}, random);
    return r.all();
}

SaveOutcome save(const std::string& path, const Text& text = kText,
                 const SaveProgress& progress = {}) {
    FakeRandom random{2};
    PracticeRender r(text, PracticeSound{25, 700, 0, 5}, random);
    const auto format = sound_format_for_path(path);
    EXPECT_TRUE(format.has_value()) << path;
    return save_sound_file(path, format.value_or(SoundFormat::wav), r, progress);
}

int peak_of(const std::vector<std::int16_t>& s) {
    int p = 0;
    for (std::int16_t v : s) p = std::max(p, std::abs(static_cast<int>(v)));
    return p;
}

TEST(SoundFormats, ChosenByTheExtensionInAnyCase) {
    struct Case {
        const char* path;
        std::optional<SoundFormat> format;
    } cases[] = {
        {"a.wav", SoundFormat::wav}, {"/x/B.WAV", SoundFormat::wav}, {"c.flac", SoundFormat::flac},
        {"d.Ogg", SoundFormat::ogg}, {"e.opus", SoundFormat::opus},  {"f.mp3", SoundFormat::mp3},
        {"g.txt", std::nullopt},     {"wav", std::nullopt},          {"dir.wav/name", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(sound_format_for_path(c.path), c.format) << c.path;
    // The four that this program promises everywhere libsndfile 1.2 runs.
    for (SoundFormat f : {SoundFormat::wav, SoundFormat::flac, SoundFormat::ogg, SoundFormat::opus})
        EXPECT_TRUE(sound_format_available(f)) << sound_format_info(f).name;
}

TEST(SoundFormats, EachFormatReadsBackWithTheRightLengthAndPeak) {
    const auto rendered = rendering(kText);
    const int rendered_peak = peak_of(rendered);
    ASSERT_GT(rendered_peak, 10000);
    TempFolder folder;
    for (const SoundFormatInfo& f : sound_formats()) {
        SCOPED_TRACE(f.name);
        if (!sound_format_available(f.format)) {
            std::printf("%s is not available in this libsndfile\n", f.name);
            continue;
        }
        const std::string path = folder.file(std::string("practice.") + f.extension);
        const SaveOutcome outcome = save(path);
        ASSERT_EQ(outcome.state, SaveOutcome::saved) << outcome.error;
        const SoundFileContents c = read_sound_file(path);
        ASSERT_TRUE(c.opened);
        EXPECT_EQ(c.channels, 1);
        EXPECT_EQ(c.sample_rate, f.sample_rate);
        const double expected_length =
            static_cast<double>(rendered.size()) * f.sample_rate / PracticeRender::sample_rate;
        if (f.format == SoundFormat::wav || f.format == SoundFormat::flac) {
            EXPECT_EQ(c.samples, rendered);  // lossless: sample for sample
            continue;
        }
        // Lossy: the length within a few milliseconds, the loudness within 1 dB.
        EXPECT_NEAR(static_cast<double>(c.samples.size()), expected_length, f.sample_rate * 0.005);
        EXPECT_NEAR(c.peak(), rendered_peak, rendered_peak * 0.12);
    }
    // Nothing else was left in the folder.
    EXPECT_EQ(files_in(folder.path()).size(),
              5u - (sound_format_available(SoundFormat::mp3) ? 0 : 1));
}

TEST(SaveSoundFile, CancelLeavesNoFileAndKeepsAnEarlierOne) {
    TempFolder folder;
    const std::string fresh = folder.file("fresh.ogg");
    const std::string earlier = folder.write("earlier.wav", "what was there before");
    for (const std::string& path : {fresh, earlier}) {
        SCOPED_TRACE(path);
        std::size_t calls = 0;
        const SaveOutcome outcome = save(path, kText, [&](std::size_t done, std::size_t total) {
            ++calls;
            EXPECT_EQ(total, kText.size());
            return done < 5;  // Cancel after the fifth character
        });
        EXPECT_EQ(outcome.state, SaveOutcome::cancelled);
        EXPECT_LT(calls, kText.size());
    }
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"earlier.wav"}));
    std::ifstream in(earlier);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "what was there before");
}

TEST(SaveSoundFile, ProgressReachesEveryCharacter) {
    TempFolder folder;
    std::vector<std::size_t> seen;
    const SaveOutcome outcome =
        save(folder.file("p.wav"), u"ABCD", [&](std::size_t done, std::size_t) {
            seen.push_back(done);
            return true;
        });
    ASSERT_EQ(outcome.state, SaveOutcome::saved);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), 4u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
}

// A full disk, met by the file size limit: every format stops with the system's
// reason and removes what it had written.
TEST(SaveSoundFile, AFullDiskGivesTheSystemsReasonAndLeavesNothing) {
    TempFolder folder;
    const std::string earlier = folder.write("earlier.flac", "kept");
    const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    Text long_text;
    for (int i = 0; i < 40; ++i) long_text += u"PARIS 73 ";
    std::vector<std::pair<std::string, SaveOutcome>> outcomes;
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        rlimit small = saved;
        small.rlim_cur = 3000;  // bytes: less than any of these files needs
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
        const std::string path = f.format == SoundFormat::flac
                                     ? earlier
                                     : folder.file(std::string("full.") + f.extension);
        outcomes.emplace_back(path, save(path, long_text));
        ::setrlimit(RLIMIT_FSIZE, &saved);
    }
    std::signal(SIGXFSZ, old_handler);
    for (const auto& [path, outcome] : outcomes) {
        SCOPED_TRACE(path);
        EXPECT_EQ(outcome.state, SaveOutcome::failed);
        EXPECT_NE(outcome.error.find(std::strerror(EFBIG)), std::string::npos) << outcome.error;
        EXPECT_NE(outcome.error.find(path), std::string::npos) << outcome.error;
    }
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"earlier.flac"}));
}

TEST(SaveSoundFile, AFolderThatCannotBeWrittenGivesTheSystemsReason) {
    TempFolder folder;
    struct Case {
        std::string path;
        int reason;
    } cases[] = {
        {folder.file("missing/x.wav"), ENOENT},
        {folder.file("locked/x.wav"), EACCES},
    };
    std::filesystem::create_directory(folder.file("locked"));
    ReadOnlyFolder locked(folder.file("locked"));
    if (!locked.ok()) GTEST_SKIP() << "permissions do not hold here";
    for (const Case& c : cases) {
        const SaveOutcome outcome = save(c.path);
        EXPECT_EQ(outcome.state, SaveOutcome::failed) << c.path;
        EXPECT_EQ(outcome.error,
                  "Cannot write file \"" + c.path + "\". " + std::strerror(c.reason));
    }
    locked.make_writable();
    EXPECT_TRUE(files_in(folder.file("locked")).empty());
}

// What a listener hears: multimon-ng's Morse decoder reads the text back from the WAV.
TEST(SaveSoundFile, AMorseDecoderReadsTheTextBack) {
    if (std::system("multimon-ng -h > /dev/null 2>&1") == -1 ||
        std::system("command -v multimon-ng > /dev/null && command -v sox > /dev/null") != 0)
        GTEST_SKIP() << "multimon-ng or sox is not installed";
    TempFolder folder;
    const std::string wav = folder.file("decode.wav");
    ASSERT_EQ(save(wav, u"cq test de w5ab 5nn 42 tu").state, SaveOutcome::saved);
    const std::string out = folder.file("decoded.txt");
    const std::string cmd =
        "multimon-ng -q -c -a MORSE_CW -t wav " + wav + " > " + out + " 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(out);
    std::string heard(std::istreambuf_iterator<char>(in), {});
    // The decoder does not keep word gaps; compare the characters.
    heard.erase(std::remove_if(heard.begin(), heard.end(),
                               [](char c) { return std::isspace(static_cast<unsigned char>(c)); }),
                heard.end());
    EXPECT_EQ(heard, "CQTESTDEW5AB5NN42TU");
}

}  // namespace
