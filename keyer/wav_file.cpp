#include "keyer/wav_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "keyer/file_bytes.h"
#include "keyer/text.h"

namespace {

constexpr int kRate = 8000;
// The decoded samples of a file within the size cap can still grow (compressed
// formats); hold no more than this while converting.
constexpr Uint32 kMostDecodedBytes = 64u * 1024u * 1024u;
constexpr double kPi = 3.14159265358979323846;
// How finely the filter kernel is tabulated, in steps per input sample.
constexpr int kKernelSteps = 512;

bool cancelled(const std::atomic<bool>* cancel) {
    return cancel && cancel->load(std::memory_order_relaxed);
}

// The file's samples as 16-bit mono at its own rate: SDL converts the format and
// mixes the channels; it changes no rate, so no sample is lost at the ends.
std::vector<std::int16_t> to_mono_16(const SDL_AudioSpec& spec, const Uint8* data, Uint32 bytes) {
    std::vector<std::int16_t> out;
    SDL_AudioStream* stream =
        SDL_NewAudioStream(spec.format, spec.channels, spec.freq, AUDIO_S16SYS, 1, spec.freq);
    if (!stream) return out;
    if (SDL_AudioStreamPut(stream, data, static_cast<int>(bytes)) == 0 &&
        SDL_AudioStreamFlush(stream) == 0) {
        // The stream hands its output over in pieces: take until it has no more.
        std::int16_t piece[4096];
        for (int got; (got = SDL_AudioStreamGet(stream, piece, sizeof piece)) > 0;)
            out.insert(out.end(), piece, piece + got / static_cast<int>(sizeof(std::int16_t)));
    }
    SDL_FreeAudioStream(stream);
    return out;
}

// A Hann-windowed sinc low-pass, tabulated once per conversion so that each tap
// costs a look-up and a blend rather than a sine and a cosine.
class Kernel {
  public:
    Kernel(double cutoff, int half)
        : half_(half), table_(static_cast<std::size_t>(2 * half * kKernelSteps + 2)) {
        for (std::size_t i = 0; i < table_.size(); ++i) {
            const double x = static_cast<double>(i) / kKernelSteps - half;
            const double w = std::abs(x) >= half ? 0.0 : 0.5 + 0.5 * std::cos(kPi * x / half);
            const double arg = 2.0 * cutoff * x;
            const double sinc = arg == 0 ? 1.0 : std::sin(kPi * arg) / (kPi * arg);
            table_[i] = 2.0 * cutoff * sinc * w;
        }
    }
    // The 2 * half weights for taps at first - centre, first - centre + 1, ...
    // where -half < first - centre <= 1 - half.
    void weights(double first_minus_centre, std::vector<double>& out) const {
        const double at = (first_minus_centre + half_) * kKernelSteps;
        auto index = static_cast<std::size_t>(std::floor(at));
        index = std::min<std::size_t>(index, kKernelSteps);
        const double frac = at - static_cast<double>(index);
        out.resize(static_cast<std::size_t>(2 * half_));
        for (std::size_t t = 0; t < out.size(); ++t, index += kKernelSteps)
            out[t] = table_[index] + frac * (table_[index + 1] - table_[index]);
    }

  private:
    int half_;
    std::vector<double> table_;
};

// SDL sets aside a chunk's stated length before reading it, so a file of a few
// hundred bytes whose data chunk claims 2 GB would take 2 GB of memory. Each length
// is cut down to what the file holds, which is what SDL then reads anyway.
void cut_chunks_to_file(std::string& bytes) {
    const auto length_at = [&bytes](std::size_t at) {
        const auto byte = [&bytes](std::size_t i) {
            return static_cast<Uint32>(static_cast<Uint8>(bytes[i]));
        };
        return byte(at) | byte(at + 1) << 8 | byte(at + 2) << 16 | byte(at + 3) << 24;
    };
    const auto set_length = [&bytes](std::size_t at, std::size_t length) {
        for (int i = 0; i < 4; ++i)
            bytes[at + i] = static_cast<char>(static_cast<Uint8>(length >> (8 * i)));
    };
    if (bytes.size() < 12) return;
    if (length_at(4) > bytes.size() - 8) set_length(4, bytes.size() - 8);  // the RIFF chunk
    for (std::size_t at = 12; at + 8 <= bytes.size();) {
        const std::size_t room = bytes.size() - at - 8;
        const Uint32 length = length_at(at + 4);
        if (length > room) {
            set_length(at + 4, room);
            return;
        }
        at += 8 + length + (length & 1u);  // chunks start on even bytes
    }
}

// Why SDL could not read the file, in words for the operator.
std::string unreadable(const char* sdl_reason) {
    std::string why = "it is not a WAV sound file that can be played";
    if (sdl_reason && *sdl_reason) why += std::string(" (") + sdl_reason + ")";
    return why;
}

}  // namespace

std::vector<std::int16_t> resample_loop(const std::vector<std::int16_t>& loop, int from_rate,
                                        int to_rate, const std::atomic<bool>* cancel) {
    if (loop.empty() || from_rate <= 0 || to_rate <= 0) return {};
    if (from_rate == to_rate) return loop;
    if (from_rate / to_rate > 384 || to_rate / from_rate > 384) return {};
    const std::int64_t n_in = static_cast<std::int64_t>(loop.size());
    const auto n_out =
        static_cast<std::int64_t>(std::llround(static_cast<double>(n_in) * to_rate / from_rate));
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max<std::int64_t>(n_out, 1)));
    // Cut off below the lower of the two Nyquist frequencies.
    const double step = static_cast<double>(from_rate) / to_rate;
    const double cutoff = 0.45 * std::min(1.0, 1.0 / step);  // cycles per input sample
    const int half = static_cast<int>(std::ceil(16.0 / (2.0 * cutoff)));
    const Kernel kernel(cutoff, half);
    std::vector<double> w;
    for (std::size_t j = 0; j < out.size(); ++j) {
        if (j % 4096 == 0 && cancelled(cancel)) return {};
        const double centre = static_cast<double>(j) * n_in / static_cast<double>(out.size());
        const auto first = static_cast<std::int64_t>(std::floor(centre)) - half + 1;
        kernel.weights(static_cast<double>(first) - centre, w);
        double sum = 0;
        if (first >= 0 && first + 2 * half <= n_in) {
            const std::int16_t* in = loop.data() + first;
            for (std::size_t t = 0; t < w.size(); ++t) sum += in[t] * w[t];
        } else {
            for (std::size_t t = 0; t < w.size(); ++t) {
                const std::int64_t k = first + static_cast<std::int64_t>(t);
                const std::int64_t at = ((k % n_in) + n_in) % n_in;  // round the loop
                sum += loop[static_cast<std::size_t>(at)] * w[t];
            }
        }
        out[j] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

EffectSound decode_effect_file(const std::string& path, const std::atomic<bool>* cancel) {
    EffectSound sound;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status)) {
        sound.missing = true;
        sound.error = "there is no such file";
        return sound;
    }
    if (!std::filesystem::is_regular_file(status)) {
        sound.error = "it is a folder or a device, not a file";
        return sound;
    }
    FileBytes file = read_file_bytes(path, kMostEffectFileBytes);
    if (file.outcome == FileBytes::Outcome::kTooBig) {
        sound.error = "it holds " + byte_size_text(file.size) + "; effect files of more than " +
                      byte_size_text(kMostEffectFileBytes) + " are not played";
        return sound;
    }
    if (file.outcome != FileBytes::Outcome::kRead) {
        sound.error = "it cannot be read: " + file.reason;
        return sound;
    }
    std::string& whole = file.bytes;
    cut_chunks_to_file(whole);
    SDL_RWops* reader = SDL_RWFromConstMem(whole.data(), static_cast<int>(whole.size()));
    if (!reader) {
        sound.error = unreadable(SDL_GetError());
        return sound;
    }
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // Frees the reader whatever the outcome.
    if (!SDL_LoadWAV_RW(reader, 1, &spec, &data, &bytes)) {
        sound.error = unreadable(SDL_GetError());
        return sound;
    }
    const Uint32 frame_bytes = SDL_AUDIO_BITSIZE(spec.format) / 8u * spec.channels;
    if (spec.freq < kLeastEffectRate || spec.freq > kMostEffectRate) {
        sound.error = "its rate of " + std::to_string(spec.freq) +
                      " samples per second is outside " + std::to_string(kLeastEffectRate) +
                      " to " + std::to_string(kMostEffectRate);
    } else if (bytes == 0 || frame_bytes == 0) {
        sound.error = "it holds no sound";
    } else if (bytes > kMostDecodedBytes ||
               bytes / frame_bytes / static_cast<Uint32>(spec.freq) > kMostEffectSeconds) {
        sound.error = "it plays for more than " + std::to_string(kMostEffectSeconds / 60) +
                      " minutes; an effect is a loop of seconds";
    }
    std::vector<std::int16_t> mono;
    if (sound.error.empty()) mono = to_mono_16(spec, data, bytes);
    SDL_FreeWAV(data);
    if (!sound.error.empty()) return sound;
    sound.samples = resample_loop(mono, spec.freq, kRate, cancel);
    if (sound.samples.empty() && !cancelled(cancel)) sound.error = "it holds no sound";
    return sound;
}

std::vector<std::int16_t> load_wav_8k_mono(const std::string& path) {
    return decode_effect_file(path).samples;
}

int wav_header_rate(const std::string& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) return 0;
    unsigned char h[4096];
    const std::size_t n = std::fread(h, 1, sizeof h, in.get());
    const auto word = [&h](std::size_t at) {
        return static_cast<std::uint32_t>(h[at]) | static_cast<std::uint32_t>(h[at + 1]) << 8 |
               static_cast<std::uint32_t>(h[at + 2]) << 16 |
               static_cast<std::uint32_t>(h[at + 3]) << 24;
    };
    if (n < 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0) return 0;
    // The chunks one after another, each padded to an even length, up to "fmt ".
    for (std::size_t at = 12; at + 8 <= n;) {
        const std::uint32_t size = word(at + 4);
        if (std::memcmp(h + at, "fmt ", 4) == 0)
            return size >= 8 && at + 16 <= n ? static_cast<int>(word(at + 12) & 0x7FFFFFFF) : 0;
        if (size > n) return 0;
        at += 8 + size + (size & 1);
    }
    return 0;
}
