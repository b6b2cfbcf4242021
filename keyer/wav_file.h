#pragma once
// Sound files for the background effects, decoded to what the device mixes:
// signed 16-bit mono at 8000 samples per second.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

// Effects are loops of a few seconds. A bigger file is refused before it is read:
// 16 MB holds a minute and a half of 44.1 kHz stereo, and a loop of 5 minutes at
// 8000 Hz (4.8 MB of samples) is the most that is kept in memory.
inline constexpr std::uintmax_t kMostEffectFileBytes = 16u * 1024u * 1024u;
inline constexpr int kMostEffectSeconds = 300;
// Sample rates a file may have: a rate far from the device's would need a filter
// of thousands of taps per sample.
inline constexpr int kLeastEffectRate = 1000;
inline constexpr int kMostEffectRate = 384000;

struct EffectSound {
    std::vector<std::int16_t> samples;
    // Empty when the file was decoded; otherwise why it cannot be played, as the
    // end of a sentence that names the file ("it is not a WAV sound file ...").
    std::string error;
    bool missing = false;  // no file by that name at all
};

// The whole file, converted from any rate, channel count and sample format the
// file holds. The file is one turn of a loop: a change of rate wraps round at
// its ends, so a seamless loop stays seamless. `cancel`, when given and set while
// the file is decoded, ends the work early with no samples.
EffectSound decode_effect_file(const std::string& path, const std::atomic<bool>* cancel = nullptr);

// The sample rate a WAV file's header gives, read from its first few kilobytes
// without decoding anything; 0 when there is no such header there.
int wav_header_rate(const std::string& path);

// The samples only: a missing, unreadable or broken file gives none.
std::vector<std::int16_t> load_wav_8k_mono(const std::string& path);

// One turn of a loop at `from_rate` resampled to `to_rate` (band-limited, circular).
// Rates more than 384 times apart give nothing.
std::vector<std::int16_t> resample_loop(const std::vector<std::int16_t>& loop, int from_rate,
                                        int to_rate, const std::atomic<bool>* cancel = nullptr);
