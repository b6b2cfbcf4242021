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

// With a seed, the same sound is the same file in every format, byte for byte: the
// Ogg formats' serial number comes from the seed and each page's checksum is made
// again, so that the file still decodes whole. Another seed, another serial.
TEST(SoundFormats, ASeedGivesTheSameBytesInEveryFormat) {
    TempFolder folder;
    const auto bytes = [&](const SoundFormatInfo& f, const std::string& name,
                           std::uint64_t seed) {
        FakeRandom random{3};
        PracticeRender r(kText, PracticeSound{25, 700, 0, 5}, random);
        const std::string path = folder.file(name + "." + f.extension);
        const SaveOutcome outcome = save_sound_file(path, f.format, r, {}, false, seed);
        EXPECT_EQ(outcome.state, SaveOutcome::saved) << outcome.error;
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        SCOPED_TRACE(f.name);
        const std::string a = bytes(f, "a", 42), b = bytes(f, "b", 42), c = bytes(f, "c", 43);
        ASSERT_FALSE(a.empty());
        EXPECT_EQ(a, b);
        const SoundFileContents back = read_sound_file(folder.file(std::string("a.") + f.extension));
        ASSERT_TRUE(back.opened);
        const double expected_length = static_cast<double>(rendering(kText).size()) *
                                       f.sample_rate / PracticeRender::sample_rate;
        EXPECT_NEAR(static_cast<double>(back.samples.size()), expected_length,
                    f.sample_rate * 0.005);
        if (f.format == SoundFormat::ogg || f.format == SoundFormat::opus) {
            ASSERT_EQ(a.compare(0, 4, "OggS"), 0);
            EXPECT_NE(a.substr(14, 4), c.substr(14, 4)) << "the serial number is the seed's";
        }
    }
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

// A WAV file's RIFF length counts the 36 header bytes after it and the data, in 32
// bits: the limit is the last sample count whose lengths still fit. The header's size
// is read from a real file rather than assumed.
TEST(SoundFormats, AWavFileHoldsWhatItsLengthFieldsCount) {
    TempFolder folder;
    const std::string path = folder.file("size.wav");
    ASSERT_EQ(save(path).state, SaveOutcome::saved);
    const auto samples = static_cast<std::uint64_t>(rendering(kText).size());
    const auto header = static_cast<std::uint64_t>(std::filesystem::file_size(path)) - 2 * samples;
    ASSERT_EQ(header, 44u);  // "RIFF", its length, then 36 bytes before the data

    const std::uint64_t max = sound_format_max_samples(SoundFormat::wav);
    const std::uint64_t field = 0xFFFFFFFFu;
    EXPECT_LE(header - 8 + 2 * max, field);
    EXPECT_GT(header - 8 + 2 * (max + 1), field);
    for (SoundFormat f : {SoundFormat::flac, SoundFormat::ogg, SoundFormat::opus, SoundFormat::mp3})
        EXPECT_GT(sound_format_max_samples(f), std::uint64_t{1} << 40) << sound_format_info(f).name;
}

// Whether a rendering fits is decided before anything is written: one character more
// than a WAV file holds is refused with the reason and leaves no file, one fewer is
// started (and cancelled at once here, so the test writes almost nothing).
TEST(SaveSoundFile, ARenderingPastWhatAWavFileHoldsIsRefusedBeforeWriting) {
    // At 5 wpm with Long spacing a 0 is 20 dots of sound and 8 of closing gap.
    const PracticeSound slow{5, 700, 2, 5};
    const std::uint64_t per_zero = 28 * 1920;
    const std::uint64_t silences = 4000 + 8000;
    const std::uint64_t max = sound_format_max_samples(SoundFormat::wav);
    const std::size_t fitting = static_cast<std::size_t>((max - silences) / per_zero);
    TempFolder folder;
    const std::string earlier = folder.write("earlier.wav", "kept");

    struct Case {
        std::string path;
        std::size_t zeros;
        SaveOutcome::State state;
    } cases[] = {
        {earlier, fitting + 1, SaveOutcome::failed},
        {folder.file("fits.wav"), fitting, SaveOutcome::cancelled},
        {folder.file("long.flac"), fitting + 1, SaveOutcome::cancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FakeRandom random{2};
        PracticeRender render(Text(c.zeros, u'0'), slow, random);
        ASSERT_EQ(render.total_samples(), silences + c.zeros * per_zero);
        const SaveOutcome outcome = save_sound_file(c.path, *sound_format_for_path(c.path), render,
                                                    [](std::size_t, std::size_t) { return false; });
        EXPECT_EQ(outcome.state, c.state) << outcome.error;
        if (c.state == SaveOutcome::failed) {
            const std::string others = sound_format_available(SoundFormat::mp3)
                                           ? "FLAC, Ogg Vorbis, Opus or MP3"
                                           : "FLAC, Ogg Vorbis or Opus";
            EXPECT_EQ(outcome.error, "Cannot write file \"" + c.path +
                                         "\". A WAV file holds at most 74 hours of sound, and "
                                         "this practice lasts 75 hours. Save it as " +
                                         others + " instead.");
        }
    }
    EXPECT_EQ(files_in(folder.path()), (std::vector<std::string>{"earlier.wav"}));
    std::ifstream in(earlier);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "kept");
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
