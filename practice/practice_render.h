#pragma once
// The practice text as a sound, without a device: the same keyer synthesis that
// Send plays, one character at a time, with silence before and after so that the
// recording neither starts nor ends abruptly.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "keyer/random_source.h"
#include "keyer/stretched_spacing.h"
#include "keyer/text.h"

// The keyer settings a rendering takes: the values of the window's speed, pitch,
// spacing and volume controls.
struct PracticeSound {
    int wpm = 20;
    int pitch_hz = 700;
    int spacing_index = 0;  // 0 Normal, 1 Medium, 2 Long
    int volume = 1;         // the volume slider, 0..10
    // Farnsworth or Wordsworth gaps for effective_wpm in place of the spacing choice.
    StretchKind stretch = StretchKind::kNone;
    int effective_wpm = 0;

    // The ranges of those controls; a value outside is held at the nearer bound, as
    // the controls hold it.
    static constexpr int min_wpm = 5, max_wpm = 75;
    static constexpr int min_pitch_hz = 600, max_pitch_hz = 900;
    static constexpr int max_spacing_index = 2;
    static constexpr int max_volume = 10;
    PracticeSound clamped() const;
};

class PracticeRender {
  public:
    static constexpr int sample_rate = 8000;
    static constexpr std::size_t lead_in_samples = sample_rate / 2;
    static constexpr std::size_t tail_samples = sample_rate;

    // Takes the practice box's text as Send does (upper-cased) and draws the
    // loudness from `random` once, as Send draws it.
    PracticeRender(const Text& practice_text, const PracticeSound& sound, RandomSource& random);
    ~PracticeRender();
    PracticeRender(const PracticeRender&) = delete;
    PracticeRender& operator=(const PracticeRender&) = delete;

    std::size_t characters() const { return text_.size(); }
    std::size_t characters_done() const { return next_char_; }
    // Appends the next piece to `out` (cleared first): the lead-in silence, then each
    // character in turn, then the closing silence. False once everything was given.
    bool next(std::vector<std::int16_t>& out);
    // The loudness factor drawn for this rendering.
    long double tone_level() const;
    // How many samples the whole rendering holds, silences included, known before
    // any is made (each distinct character is rendered once to measure it).
    std::uint64_t total_samples() const;

    // The whole rendering at once.
    std::vector<std::int16_t> all();

  private:
    struct Synth;
    Text text_;
    std::unique_ptr<Synth> synth_;
    bool lead_in_done_ = false;
    bool tail_done_ = false;
    std::size_t next_char_ = 0;
};
