#pragma once
// What the practice sender tells an onlooker (the history recorder). The default
// observer does nothing.
#include "keyer/text.h"

// Where a practice text came from: the practice box (typed or loaded from a file)
// or the random QSO composer.
enum class PracticeSource { kBox, kRandomQso };

class PracticeObserver {
  public:
    virtual ~PracticeObserver() = default;

    // A practice text was handed to the engine to send.
    virtual void practice_queued(const Text& /*text*/, PracticeSource /*source*/) {}
    // Stop silenced the practice text.
    virtual void practice_stopped() {}

    static PracticeObserver& none() {
        static PracticeObserver quiet;
        return quiet;
    }
};
