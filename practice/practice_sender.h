#pragma once
// Code practice: the robot sends the practice box, or a random QSO, at the
// operator's speed and pitch. Nothing here starts the keyer: the text is handed to
// the QSO engine as the message of a station about to call, and the engine's next
// tick sends it (and repeats it on a "?" in the reply box, as for any station).
#include <functional>

#include "contest/simulator_state.h"
#include "keyer/keyer.h"
#include "keyer/random_source.h"
#include "practice/practice_observer.h"
#include "practice/practice_view.h"

class PracticeSender {
  public:
    // pause(ms): the composer's short waits between its draws.
    using Pause = std::function<void(int milliseconds)>;
    PracticeSender(SimulatorState& sim, Keyer& keyer, PracticeView& view, RandomSource& random,
                   Pause pause);

    // Empties the robot's line; with a non-empty practice box silences the keyer,
    // latches the mode and takes the pitch and speed. True when a text may be sent.
    bool prepare_practice_send();
    // Hands a text to the engine; the next tick starts it.
    void queue_practice_text(const Text& text);

    void send();             // Send: the practice box, upper-cased
    void stop();             // Stop ("Sending"): silences the keyer after its character
    void send_random_qso();  // Send Random QSO
    // Someone to tell what is sent (the history recorder); nullptr for nobody.
    void set_observer(PracticeObserver* observer) {
        observer_ = observer ? observer : &PracticeObserver::none();
    }

  private:
    SimulatorState& sim_;
    Keyer& keyer_;
    PracticeView& view_;
    RandomSource& random_;
    Pause pause_;
    PracticeObserver* observer_ = &PracticeObserver::none();
};
