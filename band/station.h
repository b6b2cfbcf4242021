#pragma once
// A station that sends a text in the band: its own pitch, speed, level and fading,
// keyed with the keyer's Morse table and timing (a Keyer renders it one character at
// a time, exactly as the tuned station's characters are rendered).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "band/band_random.h"
#include "band/conditions.h"
#include "band/fading.h"

// How a station sounds.
struct StationVoice {
    // Its pitch relative to the operator's: where it is on the band beside the
    // operator's frequency. The filter and the RIT decide how much of it is heard.
    double pitch_offset_hz = 0;
    int wpm = 25;
    // Relative to a station at the middle of the level spread (the SNR setting).
    double level_db = 0;
    // It fades with the band's QSB setting.
    bool qsb = true;
    // Flutter rate in Hz (3..30), 0 for none.
    double flutter_hz = 0;
    // It flutters, at a rate of its own, whenever the band's flutter is on (the one
    // who draws the station has decided it is one of the share that flutters).
    bool flutters_with_band = false;
    // Texts sent with the same key (not 0) are one station's: its fading (and its
    // flutter) runs on from one text to the next, as the band keeps it for the key.
    std::uint64_t fading_key = 0;
};

class BandStation {
  public:
    // The text is upper-cased; characters the Morse table lacks are silent.
    BandStation(const StationVoice& voice, std::u16string_view text, Qsb qsb, BandRandom random);
    // With a fading it shares with the station's other texts, one after another.
    BandStation(const StationVoice& voice, std::u16string_view text,
                std::shared_ptr<Fading> fading);
    ~BandStation();
    BandStation(const BandStation&) = delete;
    BandStation& operator=(const BandStation&) = delete;

    // Adds the next n samples of its signal at pitch_hz + the offset; returns true
    // once the whole text has been sent (and adds nothing more after that).
    bool add_to(float* antenna, std::size_t n, int pitch_hz);
    bool done() const { return done_; }

  private:
    StationVoice voice_;
    std::u16string text_;
    std::size_t next_char_ = 0;
    double level_;
    std::shared_ptr<Fading> fading_;
    std::int32_t dot_samples_;
    std::vector<std::int16_t> buffer_;
    std::size_t at_ = 0, length_ = 0;
    bool done_ = false;
};
