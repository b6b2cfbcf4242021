// Effect files that cannot be played say why, and the limits that keep a large
// file from taking minutes and gigabytes hold without reading the whole file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "contest/temp_folder.h"
#include "keyer/wav_file.h"

namespace {

// Low byte first, as RIFF numbers are stored: 8000 is 0x1F40 and goes out as 0x40, 0x1F.
void put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>(v >> 8);
}
// The low half goes first too, so the four bytes run from least to most significant on a host of
// any byte order.
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<std::uint16_t>(v & 0xffff));
    put16(s, static_cast<std::uint16_t>(v >> 16));
}

// A 16-bit PCM header for `data_bytes` of samples, followed by `data`.
std::string wav(int rate, int channels, std::uint32_t data_bytes, const std::string& data) {
    std::string f = "RIFF";
    // The RIFF size counts what follows its own eight bytes: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus the samples. The whole header is thus 44
    // bytes, with the format chunk's size at offset 16 and the data size at offset 40; the tests
    // below patch those offsets.
    put32(f, 36 + data_bytes);
    f += "WAVEfmt ";
    put32(f, 16);
    put16(f, 1);
    put16(f, static_cast<std::uint16_t>(channels));
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate * channels * 2));
    put16(f, static_cast<std::uint16_t>(channels * 2));
    put16(f, 16);
    f += "data";
    put32(f, data_bytes);
    return f + data;
}

// The frames are rounded before they are multiplied by the frame size, so the data never ends
// inside a frame: 0.05 s at 8000 Hz mono is 400 frames, 800 bytes.
std::string silence(int rate, int channels, double seconds) {
    const auto bytes = static_cast<std::uint32_t>(std::lround(seconds * rate) * channels * 2);
    return wav(rate, channels, bytes, std::string(bytes, '\0'));
}

TEST(EffectSound, SaysWhyAFileCannotBePlayed) {
    TempFolder dir;
    // Over the size cap: a sparse file, so that nothing is written.
    const std::string big = dir.write("big.wav", silence(44100, 2, 1));
    // 600 s of 4-byte frames at 44100 Hz plus the header is 105,840,044 bytes, the 100.9 MB that
    // the message must name. The header still claims one second, so only the size on disk can give
    // that figure.
    std::filesystem::resize_file(big, 10u * 60 * 44100 * 4 + 44);
    const struct {
        const char* what;
        std::string path;
        const char* reason;
        bool missing;
    } cases[] = {
        {"missing", dir.file("absent.wav"), "no such file", true},
        {"a folder", dir.path(), "not a file", false},
        {"empty", dir.write("empty.wav", ""), "not a WAV sound file", false},
        {"text", dir.write("text.wav", "this is not a sound\r\n"), "not a WAV sound file", false},
        {"cut in the header", dir.write("cut.wav", silence(8000, 1, 0.1).substr(0, 30)),
         "not a WAV sound file", false},
        {"no data", dir.write("nodata.wav", wav(8000, 1, 0, "")), "no sound", false},
        {"ten minutes of 44.1 kHz stereo", big, "100.9 MB; effect files of more than 16 MB", false},
        {"six minutes at 8000 Hz", dir.write("long.wav", silence(8000, 1, 360)),
         "more than 5 minutes", false},
        {"a rate of 500 Hz", dir.write("slow.wav", silence(500, 1, 1)), "rate of 500", false},
    };
    for (const auto& c : cases) {
        const EffectSound sound = decode_effect_file(c.path);
        EXPECT_TRUE(sound.samples.empty()) << c.what;
        // Only the telling part of the message is matched, so the words around it may change.
        EXPECT_NE(sound.error.find(c.reason), std::string::npos) << c.what << ": " << sound.error;
        EXPECT_EQ(sound.missing, c.missing) << c.what;
    }
}

// The result is 8000 Hz mono whatever the source, so the expected count is seconds times 8000. The
// stereo minute is about 10 MB, under the 16 MB cap, and comes down to 480,000 samples.
TEST(EffectSound, WithinTheLimitsPlays) {
    TempFolder dir;
    const struct {
        const char* what;
        std::string file;
        std::size_t samples;
    } cases[] = {
        {"4 minutes at 8000 Hz", silence(8000, 1, 240), 240u * 8000},
        {"a minute of 44.1 kHz stereo", silence(44100, 2, 60), 60u * 8000},
        {"the least rate", silence(1000, 1, 2), 16000},
    };
    for (const auto& c : cases) {
        const EffectSound sound = decode_effect_file(dir.write("ok.wav", c.file));
        EXPECT_TRUE(sound.error.empty()) << c.what << ": " << sound.error;
        EXPECT_EQ(sound.samples.size(), c.samples) << c.what;
    }
}

// SDL's allocations while a test runs: the largest single request.
class LargestAllocation {
  public:
    // The current functions must be fetched before the hooks go in, because the hooks forward to
    // them. SDL takes plain function pointers, so the lambdas capture nothing and the state is
    // static. Hence one object at a time: a second would save the hooks as the originals, and they
    // would call themselves without end.
    LargestAllocation() {
        SDL_GetMemoryFunctions(&malloc_, &calloc_, &realloc_, &free_);
        largest_ = 0;
        SDL_SetMemoryFunctions(
            [](std::size_t n) { return note(n), malloc_(n); },
            [](std::size_t n, std::size_t m) { return note(n * m), calloc_(n, m); },
            [](void* p, std::size_t n) { return note(n), realloc_(p, n); }, free_);
    }
    ~LargestAllocation() { SDL_SetMemoryFunctions(malloc_, calloc_, realloc_, free_); }
    std::size_t largest() const { return largest_; }

  private:
    // Keeps the largest request, not the sum. Memory from operator new does not pass through here.
    static void note(std::size_t n) { largest_ = std::max(largest_, n); }
    static inline SDL_malloc_func malloc_;
    static inline SDL_calloc_func calloc_;
    static inline SDL_realloc_func realloc_;
    static inline SDL_free_func free_;
    static inline std::size_t largest_ = 0;
};

// A small file whose chunks claim gigabytes takes no more memory than it holds
// (found by the WAV fuzzer: SDL set aside the 2 GB the data chunk claimed).
TEST(EffectSound, ChunksClaimingMoreThanTheFileHoldsTakeNoMoreMemory) {
    TempFolder dir;
    const std::string sound = silence(8000, 1, 0.05);  // 400 samples
    std::string data_claims_2gb = sound;
    // Little-endian 2C 01 00 80 is 0x8000012C, a claim of 2,147,483,948 bytes where the file holds
    // 800.
    data_claims_2gb[40] = 0x2c, data_claims_2gb[41] = 0x01, data_claims_2gb[42] = 0x00;
    data_claims_2gb[43] = static_cast<char>(0x80);
    std::string fmt_claims_4gb = sound;
    // The format chunk's size becomes 0xFFFFFFF0. A plain literal serves because none of its four
    // bytes is zero.
    fmt_claims_4gb.replace(16, 4, "\xF0\xFF\xFF\xFF");
    const struct {
        const char* what;
        std::string file;
        std::size_t samples;
    } cases[] = {
        {"the data chunk", data_claims_2gb, 400},
        {"the format chunk", fmt_claims_4gb, 0},
    };
    for (const auto& c : cases) {
        // Made anew for each case, so the largest request starts again from 0 before the decoding.
        LargestAllocation memory;
        const EffectSound got = decode_effect_file(dir.write("claims.wav", c.file));
        EXPECT_LT(memory.largest(), 1u << 20) << c.what;
        EXPECT_EQ(got.samples.size(), c.samples) << c.what << ": " << got.error;
    }
}

// A decoding no longer wanted ends early and gives nothing.
TEST(EffectSound, CancelledDecodingGivesNothing) {
    TempFolder dir;
    const std::string path = dir.write("c.wav", silence(44100, 1, 5));
    std::atomic<bool> cancel{true};
    EXPECT_TRUE(decode_effect_file(path, &cancel).samples.empty());
    // The same file decodes in full once the flag is down, which shows that the flag alone emptied
    // the first result.
    cancel = false;
    EXPECT_EQ(decode_effect_file(path, &cancel).samples.size(), 5u * 8000);
}

}  // namespace
