#pragma once
// Radio conditions: a background noise looped under the Morse tones. Each effect
// is a sound file played over and over beside the keyer through the same device,
// at the file's own level, whatever the keyer's volume.
#include <QObject>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/effects/effect_decoder.h"
#include "readers/data_files.h"

class WaveOut;

class RadioEffects {
  public:
    // Files are found by bare name in the first of `folders` that has them.
    explicit RadioEffects(DataFolders folders);
    ~RadioEffects();

    // The device the loops play through; none means silence.
    void attach(WaveOut* device) { device_ = device; }
    WaveOut* device() const { return device_; }

    // Where a file that is there but cannot be played is reported: one sentence
    // naming the file and the reason, once per request. A missing file is silent.
    void on_error(std::function<void(const std::string&)> report) { report_ = std::move(report); }

    // Starts the file's loop in place of any other; returns at once. A missing or
    // unplayable file stops the loop that was playing and plays nothing. A file
    // decoded before, unchanged since, plays from memory; a small one is decoded
    // at once; a large one on the decoder's thread, while the old loop is silent.
    void loop(const std::string& file_name);
    void stop();

    // Files up to this size are decoded at once when they are already at the device's
    // rate, as the shipped loops are: then decoding is a copy of a few milliseconds.
    // A file at another rate goes to the decoder's thread whatever its size, since
    // changing the rate of a long loop of a low rate takes a good part of a second.
    static constexpr std::uintmax_t kDecodeAtOnceBytes = 256 * 1024;

  private:
    struct Decoded {
        std::uintmax_t size;
        std::filesystem::file_time_type written;
        std::vector<std::int16_t> samples;
    };
    const Decoded* cached(const std::string& path) const;
    void take(unsigned request, const std::string& path, EffectSound sound);

    DataFolders folders_;
    WaveOut* device_ = nullptr;
    std::function<void(const std::string&)> report_;
    std::map<std::string, Decoded> cache_;
    unsigned request_ = 0;  // the newest loop or stop; older decodings are dropped
    QObject receiver_;      // decodings come back through it; declared before the decoder
    std::unique_ptr<EffectDecoder> decoder_;
};

// The effect files.
inline constexpr const char* kLightStatic = "Static.wav";
inline constexpr const char* kHeavyStatic = "Static2.wav";
inline constexpr const char* kNeighbourStation = "qrm.wav";
inline constexpr const char* kAdjacentChannel = "qrm2.wav";
