#pragma once
// The drills play through the program's one keyer, as Send does. Taking the keyer
// silences whatever it was sending (a station of the contest) after its character,
// as a change of mode does, and the keyer's played-out notice comes to the drill
// only while the drill's text plays; then it goes back to its owner.
#include <functional>

#include "keyer/keyer.h"
#include "keyer/stretched_spacing.h"
#include "keyer/text.h"

struct DrillSound {
    int wpm = 20;            // character speed
    int effective_wpm = 20;  // with Farnsworth or Wordsworth gaps
    StretchKind stretch = StretchKind::kNone;
    int pitch_hz = 700;
};

class DrillKeying {
  public:
    explicit DrillKeying(Keyer& keyer) : keyer_(keyer) {}
    ~DrillKeying();
    DrillKeying(const DrillKeying&) = delete;
    DrillKeying& operator=(const DrillKeying&) = delete;

    // Plays text; done runs once it has played out (not when stopped).
    void play(const Text& text, const DrillSound& sound, std::function<void()> done);
    // Silences the drill's text after the character now playing.
    void stop();
    bool playing() const { return playing_; }

  private:
    void played_out();
    void give_back();

    Keyer& keyer_;
    std::function<void()> owner_played_out_;
    std::function<void()> done_;
    bool playing_ = false;
    // Counts plays and stops, so that a notice meant for an earlier play is dropped.
    unsigned plays_ = 0;
};
