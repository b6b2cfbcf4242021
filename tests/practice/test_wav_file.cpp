// Decoding the effect sound files to 8000 Hz mono 16-bit samples.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "contest/temp_folder.h"
#include "keyer/wav_file.h"

namespace {

// Low byte first, as RIFF fields are stored, whatever the byte order of the machine: 0x1234 is
// appended as 34 12.
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
// Low half first, so 0x12345678 becomes 78 56 34 12.
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xffff));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

// A PCM file: `frames` frames of a 400 Hz sine at `level`, the same on every channel
// (or opposite on the second channel when `opposite`).
std::string pcm_wav(int rate, int channels, int bits, int frames, double level,
                    bool opposite = false) {
    // The samples are built before the header, because two of its length fields depend on their
    // size.
    std::string data;
    for (int i = 0; i < frames; ++i) {
        const double v = level * std::sin(2 * M_PI * 400.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            const double s = opposite && c == 1 ? -v : v;
            // 16-bit samples are signed, 8-bit ones unsigned around 128: a level of 10000 gives
            // 10000 / 256, rounded to 39, so the bytes run from 89 to 167.
            if (bits == 16)
                put16(data, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s))));
            else
                data += static_cast<char>(static_cast<std::uint8_t>(128 + std::lround(s / 256)));
        }
    }
    std::string f = "RIFF";
    // Counts what follows this field: 4 bytes of "WAVE", 24 of format chunk and 8 of data chunk
    // header make the 36. 800 mono 16-bit frames give 1636.
    put32(f, static_cast<std::uint32_t>(36 + data.size()));
    f += "WAVEfmt ";
    put32(f, 16);
    // Format tag 1 is PCM. It lands at byte 20, which BadFilesAreSilent overwrites, so the fields
    // before it must keep their sizes.
    put16(f, 1);
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
    put16(f, static_cast<std::uint16_t>(channels * bits / 8));
    put16(f, static_cast<std::uint16_t>(bits));
    f += "data";
    put32(f, static_cast<std::uint32_t>(data.size()));
    return f + data;
}

// Leaves out `skip` samples at both ends, where a conversion may not have settled. Writing i +
// skip avoids an unsigned subtraction that would wrap for short input; with 2 * skip samples or
// fewer the result is 0.
double rms(const std::vector<std::int16_t>& s, std::size_t skip) {
    double sum = 0;
    std::size_t n = 0;
    for (std::size_t i = skip; i + skip < s.size(); ++i, ++n) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

TEST(WavFile, ExactAtTheDeviceFormat) {
    TempFolder dir;
    const std::string path = dir.write("a.wav", pcm_wav(8000, 1, 16, 800, 12000));
    const auto s = load_wav_8k_mono(path);
    ASSERT_EQ(s.size(), 800u);
    // The sine repeats every 20 samples and 37 shares no factor with 20, so the 22 samples checked
    // cover each phase of it.
    for (int i = 0; i < 800; i += 37)
        EXPECT_EQ(s[i], static_cast<std::int16_t>(
                            std::lround(12000 * std::sin(2 * M_PI * 400.0 * i / 8000))))
            << i;
}

TEST(WavFile, ConvertsRateChannelsAndFormat) {
    struct Case {
        const char* what;
        int rate, channels, bits;
        bool opposite;
        double level_rms;  // of the converted sine
    } cases[] = {
        {"16 kHz", 16000, 1, 16, false, 10000 / std::sqrt(2.0)},
        {"44.1 kHz stereo", 44100, 2, 16, false, 10000 / std::sqrt(2.0)},
        {"11.025 kHz 8-bit", 11025, 1, 8, false, 10000 / std::sqrt(2.0)},
        {"opposite channels cancel", 8000, 2, 16, true, 0},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        const int frames = c.rate;  // one second
        const auto s = load_wav_8k_mono(
            dir.write("c.wav", pcm_wav(c.rate, c.channels, c.bits, frames, 10000, c.opposite)));
        // One second in must give about 8000 samples out, within 1%. The cancelling case relies on
        // this check, since an empty result would also have an rms of 0.
        EXPECT_NEAR(static_cast<double>(s.size()), 8000.0, 80.0) << c.what;
        // The tolerance is a fixed 500, not a share of the expected level, because that level is 0
        // when the channels cancel.
        EXPECT_NEAR(rms(s, 200), c.level_rms, 10000 * 0.05) << c.what;
    }
}

TEST(WavFile, BadFilesAreSilent) {
    TempFolder dir;
    // 30 bytes end inside the format chunk, halfway through the bytes-per-second field.
    std::string truncated = pcm_wav(8000, 1, 16, 100, 1000).substr(0, 30);
    std::string not_pcm = pcm_wav(8000, 1, 16, 100, 1000);
    // Changes only the low byte of the format tag, so the rest of the file stays well formed.
    not_pcm[20] = 99;  // an unknown encoding
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"missing", dir.file("absent.wav")},
        {"empty", dir.write("empty.wav", "")},
        {"text", dir.write("text.wav", "this is not a sound\r\n")},
        {"cut in the header", dir.write("cut.wav", truncated)},
        {"unknown encoding", dir.write("enc.wav", not_pcm)},
        {"a folder", dir.path()},
    };
    for (const auto& c : cases) EXPECT_TRUE(load_wav_8k_mono(c.path).empty()) << c.what;
}

// One turn of a loop keeps its shape across the seam, and what the lower rate
// cannot carry is filtered out rather than folded down.
TEST(WavFile, ResamplesRoundTheLoop) {
    struct Case {
        const char* what;
        int from_rate;
        double hz;
        double expected_gain;
    } cases[] = {
        {"400 Hz from 16 kHz", 16000, 400, 1.0},
        {"400 Hz from 44.1 kHz", 44100, 400, 1.0},
        {"1 kHz from 11.025 kHz", 11025, 1000, 1.0},
        {"6 kHz from 16 kHz is above the new band", 16000, 6000, 0.0},
    };
    for (const auto& c : cases) {
        // One second holds a whole number of cycles at each of these frequencies, so the end of
        // the loop joins its start without a jump.
        std::vector<std::int16_t> loop(static_cast<std::size_t>(c.from_rate));  // one second
        for (std::size_t i = 0; i < loop.size(); ++i)
            loop[i] = static_cast<std::int16_t>(
                std::lround(10000 * std::sin(2 * M_PI * c.hz * i / c.from_rate)));
        const auto out = resample_loop(loop, c.from_rate, 8000);
        ASSERT_EQ(out.size(), 8000u) << c.what;
        double worst = 0;
        for (std::size_t j = 0; j < out.size(); ++j) {
            // Compared at the same instant, so a shift fails too: one sample late at 400 Hz is 18
            // degrees, an error of about 3100 where 200 is allowed. Unfiltered, the 6 kHz tone
            // would fold down to 2 kHz.
            const double ideal = c.expected_gain * 10000 * std::sin(2 * M_PI * c.hz * j / 8000);
            worst = std::max(worst, std::abs(out[j] - ideal));
        }
        // Every sample, the first and the last included, stays near the ideal.
        EXPECT_LT(worst, 10000 * 0.02) << c.what;
    }
    EXPECT_TRUE(resample_loop({}, 16000, 8000).empty());
    const std::vector<std::int16_t> same = {1, -2, 3};
    EXPECT_EQ(resample_loop(same, 8000, 8000), same);
}

}  // namespace
