// The effect-file decoder: SDL's WAV reader, the conversion to mono and the
// resampler to 8000 Hz, with the program's limits.
#include <cstdint>
#include <cstdlib>

#include "fuzz_input_file.h"
#include "keyer/wav_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static FuzzInputFile file("effect.wav");
    const std::string& path = file.write(data, size);
    const int rate = wav_header_rate(path);
    if (rate < 0) std::abort();
    const EffectSound sound = decode_effect_file(path);
    if (sound.error.empty() == sound.samples.empty()) std::abort();  // one or the other
    if (sound.samples.size() > static_cast<std::size_t>(kMostEffectSeconds + 1) * 8000)
        std::abort();
    return 0;
}
