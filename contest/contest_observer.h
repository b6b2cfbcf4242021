#pragma once
// What tuning and the QSO engine tell an onlooker as they go: the history recorder
// listens here. Each call is a notice of something already done; an observer only
// looks, and the default one does nothing at all.
#include "keyer/text.h"

class ContestObserver {
  public:
    virtual ~ContestObserver() = default;

    // Tuning has drawn a new station and handed it to the engine.
    virtual void station_tuned() {}
    // The engine starts the keyer on the station's text (empty texts included).
    virtual void station_sending(const Text& /*text*/) {}
    // The engine has judged the reply box while waiting for the call (qso_state 3)
    // or the exchange (qso_state 4).
    virtual void entry_checked(const Text& /*entry*/) {}
    // A "?" in the reply box was taken as a request to repeat.
    virtual void query_taken() {}
    // Contact `number` was logged; the engine has not yet moved on.
    virtual void contact_logged(int /*number*/) {}
    // The keyer has played out what the engine gave it.
    virtual void text_played_out() {}

    // The observer that ignores everything: the engine's and tuning's default.
    static ContestObserver& none() {
        static ContestObserver quiet;
        return quiet;
    }
};
