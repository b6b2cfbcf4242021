#include "keyer/wav_file.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr int kRate = 8000;
// Longer files are not effects; refuse rather than hold minutes of sound in memory.
constexpr Uint32 kMostBytes = 64u * 1024u * 1024u;
constexpr double kPi = 3.14159265358979323846;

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

}  // namespace

std::vector<std::int16_t> resample_loop(const std::vector<std::int16_t>& loop, int from_rate,
                                        int to_rate) {
    if (loop.empty() || from_rate <= 0 || to_rate <= 0) return {};
    if (from_rate == to_rate) return loop;
    const std::int64_t n_in = static_cast<std::int64_t>(loop.size());
    const auto n_out =
        static_cast<std::int64_t>(std::llround(static_cast<double>(n_in) * to_rate / from_rate));
    std::vector<std::int16_t> out(static_cast<std::size_t>(std::max<std::int64_t>(n_out, 1)));
    // Windowed sinc, cut off below the lower of the two Nyquist frequencies.
    const double step = static_cast<double>(from_rate) / to_rate;
    const double cutoff = 0.45 * std::min(1.0, 1.0 / step);  // cycles per input sample
    const int half = static_cast<int>(std::ceil(16.0 / (2.0 * cutoff)));
    for (std::size_t j = 0; j < out.size(); ++j) {
        const double centre = static_cast<double>(j) * n_in / static_cast<double>(out.size());
        const auto first = static_cast<std::int64_t>(std::floor(centre)) - half + 1;
        double sum = 0;
        for (std::int64_t k = first; k < first + 2 * half; ++k) {
            const double x = static_cast<double>(k) - centre;
            const double w = 0.5 + 0.5 * std::cos(kPi * x / half);  // Hann
            const double arg = 2.0 * cutoff * x;
            const double sinc = arg == 0 ? 1.0 : std::sin(kPi * arg) / (kPi * arg);
            const std::int64_t at = ((k % n_in) + n_in) % n_in;  // round the loop
            sum += loop[static_cast<std::size_t>(at)] * 2.0 * cutoff * sinc * w;
        }
        out[j] = static_cast<std::int16_t>(std::clamp(std::lround(sum), -32768L, 32767L));
    }
    return out;
}

std::vector<std::int16_t> load_wav_8k_mono(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) return {};
    SDL_AudioSpec spec{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    // Closes the file whatever the outcome.
    if (!SDL_LoadWAV_RW(file, 1, &spec, &data, &bytes)) return {};
    std::vector<std::int16_t> mono;
    if (bytes <= kMostBytes && spec.channels > 0 && spec.freq > 0)
        mono = to_mono_16(spec, data, bytes);
    SDL_FreeWAV(data);
    return resample_loop(mono, spec.freq, kRate);
}
