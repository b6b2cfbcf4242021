#pragma once
// The exchange as the contest types define it: what an operator's copy must hold to
// be accepted, the question a station asks on a copy of the serial's length, and the
// copy itself as Demo types it. One station's county and serial are all they need,
// so the one-station engine and the pile-up judge and answer alike.
#include "keyer/text.h"

// Whether the entry is accepted as the copy of an exchange with this county and
// serial. Counties are compared as the upper-casing entry box shows them.
bool exchange_accepted(const Text& entry, int contest_type, const Text& county, const Text& serial);
// "NR IS ... QSL?" for a copy of the serial's length that was not accepted; empty for a
// contest type without an exchange of its own.
Text exchange_question(int contest_type, const Text& serial, const Text& county);
// The copy of the exchange as an operator types it; empty for a type without one.
Text exchange_copy(int contest_type, const Text& serial, const Text& county);
