#pragma once
// Sound files for the background effects, decoded to what the device mixes:
// signed 16-bit mono at 8000 samples per second.
#include <cstdint>
#include <string>
#include <vector>

// The whole file, converted from any rate, channel count and sample format the
// file holds. The file is one turn of a loop: a change of rate wraps round at
// its ends, so a seamless loop stays seamless. A missing, unreadable or broken
// file gives no samples: the effect is then silent, as the operator expects of a
// missing sound.
std::vector<std::int16_t> load_wav_8k_mono(const std::string& path);

// One turn of a loop at `from_rate` resampled to `to_rate` (band-limited, circular).
std::vector<std::int16_t> resample_loop(const std::vector<std::int16_t>& loop, int from_rate,
                                        int to_rate);
