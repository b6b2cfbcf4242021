#pragma once
// The key's contacts as they reach the keyer: bounces removed, a contact closed for
// far too long taken as open, and the keyer run on the same clock.
//
// Debouncing: the first change of a contact is taken at once (no delay on the first
// edge), and for `debounce` samples after it the contact's changes are only noted;
// once that time is over its state then, if different, is taken. A contact that
// chatters for less than the debounce thus gives one clean close.
//
// A contact closed for longer than `stuck_after` (a shorted cable, a paddle held
// down by a book) counts as open from then on, so the tone stops; it counts again
// after it has opened.
#include <array>
#include <cstdint>

#include "key/key_event.h"
#include "key/paddle_keyer.h"

namespace key {

class KeyInput {
  public:
    static constexpr std::int64_t default_debounce = samples_of_ms(5);
    static constexpr std::int64_t default_stuck_after = samples_of_ms(10000);

    explicit KeyInput(PaddleKeyer::MarkSink sink, std::int64_t debounce = default_debounce,
                      std::int64_t stuck_after = default_stuck_after);

    PaddleKeyer& keyer() { return keyer_; }
    const PaddleKeyer& keyer() const { return keyer_; }

    // A contact as read from the key, in time order.
    void take(const KeyEvent& event);
    void run_to(std::int64_t t);
    // Every contact opens at t (focus lost, port gone).
    void release_all(std::int64_t t);
    // A contact was taken as open because it stayed closed too long; cleared when it opens.
    bool stuck() const;

  private:
    struct ContactState {
        bool raw = false;     // as last read
        bool taken = false;   // as the keyer has it
        bool stuck = false;
        std::int64_t quiet_from = 0;   // changes before this are only noted
        std::int64_t closed_at = 0;
    };
    // Hands the keyer whatever falls due up to t, in time order.
    void settle(std::int64_t t);
    void pass(std::size_t c, bool closed, std::int64_t at);

    PaddleKeyer keyer_;
    const std::int64_t debounce_;
    const std::int64_t stuck_after_;
    std::array<ContactState, 3> contacts_{};
};

}  // namespace key
