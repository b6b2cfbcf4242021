#pragma once
// An exchange that a contest definition describes, in place of the contest types of
// the "Contest Exchange" group. While one is set, tuning draws the station's call and
// exchange from it, and the engine judges, questions, fills in Demo, logs and counts
// the score by it. With none set, both run exactly as the contest types have them.
//
// Stations are named by their calls: the definition remembers what each recent call
// was drawn to send.
#include <string_view>

#include "keyer/random_source.h"
#include "keyer/text.h"

class DefinedExchange {
  public:
    virtual ~DefinedExchange() = default;
    // A station's call (never the operator's own).
    virtual Text draw_call(RandomSource& random, int pool_choice, std::u16string_view my_call) = 0;
    // What the station `call` with `serial` sends as its exchange, keyed.
    virtual Text draw_exchange(RandomSource& random, const Text& call, const Text& serial) = 0;
    // Whether the entry is the copy of the exchange `call` sent.
    virtual bool accepted(const Text& call, const Text& entry) const = 0;
    // What the station sends for a copy that was not accepted: its own question
    // ("ZN IS 05 05  QSL?") when the entry has as many words as the copy needs; empty
    // for none.
    virtual Text question(const Text& call, const Text& entry) const = 0;
    // The copy Demo types.
    virtual Text copy(const Text& call) const = 0;
    // The label before the entry while the exchange is copied ("Zone >").
    virtual Text exchange_caption() const = 0;
    // The log line's part after the call: the fields as copied.
    virtual Text log_fields(const Text& call) const = 0;
    // A contact with the station `call` was logged as `logged_call` (the call the
    // operator sent, which a pile-up's operator may have busted) from `entry`; the
    // contest panel's text after it (the contest's name and the claimed score).
    virtual Text contact_logged(const Text& logged_call, const Text& call, const Text& entry) = 0;
    // The contest's length, which the contest period then follows.
    virtual int period_minutes() const = 0;
    // What the operator sends as their own exchange, keyed, with `serial` (the
    // contact's number, digits only) where the contest's operator sends one; empty
    // when the definition gives the operator nothing to send.
    virtual Text operator_exchange(const Text& serial) const = 0;
};
