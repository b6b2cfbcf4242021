#pragma once
// Radio conditions: a background noise looped under the Morse tones. Each effect
// is a sound file played over and over beside the keyer through the same device,
// at the file's own level, whatever the keyer's volume.
#include <string>

class WaveOut;

class RadioEffects {
  public:
    // Files are found by bare name in `folder` (empty: the working folder).
    explicit RadioEffects(std::string folder = {}) : folder_(std::move(folder)) {}

    // The device the loops play through; none means silence.
    void attach(WaveOut* device) { device_ = device; }
    WaveOut* device() const { return device_; }

    // Starts the file's loop in place of any other; returns at once. A missing or
    // unplayable file stops the loop that was playing and plays nothing.
    void loop(const std::string& file_name);
    void stop();

  private:
    std::string folder_;
    WaveOut* device_ = nullptr;
};

// The effect files.
inline constexpr const char* kLightStatic = "Static.wav";
inline constexpr const char* kHeavyStatic = "Static2.wav";
inline constexpr const char* kNeighbourStation = "qrm.wav";
inline constexpr const char* kAdjacentChannel = "qrm2.wav";
