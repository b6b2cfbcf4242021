#pragma once
// What the pile-up asks of the sound: each caller sends in its own voice, and the
// operator's own sending is heard as sidetone. The band implements it; tests record.
#include <cstdint>

#include "keyer/text.h"

// How one caller sounds: where it is beside the operator's frequency (heard as a
// pitch that far from the operator's), its speed, loudness and whether it fades.
struct CallerVoice {
    double pitch_offset_hz = 0;
    int wpm = 25;
    double level_db = 0;  // 0 the loudest; weaker callers are below
    bool fading = false;
    // It flutters when the band's flutter is on.
    bool flutters = false;
    // Sends with the same key (not 0) are one station's: its fading runs on from one
    // to the next, so that its level drifts between its calls instead of jumping.
    std::uint64_t fading_key = 0;
};

class PileupAudio {
  public:
    virtual ~PileupAudio() = default;
    // Caller `id` starts sending `text` now; whatever it was still sending is cut.
    virtual void send_caller(int id, const Text& text, const CallerVoice& voice) = 0;
    // Caller `id` falls silent at once (nothing when it is silent already).
    virtual void stop_caller(int id) = 0;
    // The operator sends `text` at the operator's pitch and speed. As on a real rig
    // the band is muted while the sidetone sends.
    virtual void send_sidetone(const Text& text, int wpm, double pitch_hz) = 0;
    virtual void stop_sidetone() = 0;
};
