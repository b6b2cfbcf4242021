#pragma once
// The operator's keyer: turns the contacts of a paddle (or a straight key) into keyed
// tones, with the element lengths of the program's own sound: a dit of
// Keyer::dot_samples_at(wpm) samples, a dah of three, one dit of space after each.
//
// Modes:
//   straight   the tone follows the contact (either paddle, or the straight contact);
//   iambic A   a squeeze alternates dits and dahs; releasing both stops after the
//              element being sent;
//   iambic B   the same, but releasing both during a squeezed element sends one more
//              element, the opposite one;
//   ultimatic  a squeeze sends the paddle pressed last, held for as long as both are.
// In the iambic and ultimatic modes the paddles have memory: the other paddle closed
// at any moment of an element or its following space is sent next, even if it opened
// again before the element ended.
//
// Driven by events in time order (an event before the keyer's time is taken at that
// time); run_to() moves the keyer's time on. Marks come out as they start, with their
// length, except a straight key's, which comes out when it opens.
#include <cstdint>
#include <functional>

#include "key/key_event.h"

namespace key {

enum class KeyerMode : std::uint8_t { kStraight, kIambicA, kIambicB, kUltimatic };

class PaddleKeyer {
  public:
    // Told of each mark: for a straight key once at the close (length 0, not known
    // yet) and again at the open with its length; for the paddles once, at its start.
    using MarkSink = std::function<void(const Mark& mark, bool complete)>;

    explicit PaddleKeyer(MarkSink sink) : sink_(std::move(sink)) {}

    void set_mode(KeyerMode mode) { mode_ = mode; }
    KeyerMode mode() const { return mode_; }
    // Takes effect from the next element.
    void set_wpm(int wpm);
    std::int32_t dot_samples() const { return dot_; }

    void take(const KeyEvent& event);
    void run_to(std::int64_t t);
    // Every contact counts as open from t on (focus lost, port gone): an element being
    // sent finishes, nothing follows it, a straight key's tone ends at t.
    void release_all(std::int64_t t);

    std::int64_t now() const { return now_; }
    // True while a tone is keyed at the keyer's time.
    bool tone_on() const;
    // Nothing is being sent or waited for.
    bool idle() const { return !busy_ && !straight_down_; }

  private:
    enum class Element : std::uint8_t { kDit, kDah };
    void start_element(Element e, std::int64_t at);
    // At the end of an element's period: the next element, or idle.
    void next_after(std::int64_t at);
    void note_paddles();
    bool held(Element e) const { return e == Element::kDit ? dit_ : dah_; }

    MarkSink sink_;
    KeyerMode mode_ = KeyerMode::kIambicB;
    std::int32_t dot_ = 480;
    std::int64_t now_ = 0;

    bool dit_ = false;  // paddle contacts as they are now
    bool dah_ = false;
    Element last_pressed_ = Element::kDit;

    // The paddles' element in progress: its tone and the space after it.
    bool busy_ = false;
    Element sending_ = Element::kDit;
    std::int64_t tone_end_ = 0;
    std::int64_t period_end_ = 0;
    bool memory_ = false;     // the other paddle was closed during this period
    bool squeezed_ = false;   // both were closed at once during this period

    std::int32_t held_for(std::int64_t t) const;

    bool straight_ = false;  // the straight key's own contact
    bool straight_down_ = false;
    std::int64_t straight_start_ = 0;
};

}  // namespace key
