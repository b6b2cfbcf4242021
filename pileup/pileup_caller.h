#pragma once
// One station in a pile-up: who it is, how it sounds, what it sends, and what kind of
// operator sits behind it.
#include <optional>
#include <vector>

#include "keyer/text.h"
#include "pileup/pileup_audio.h"

// The mistakes a careless operator (a "LID") makes; one each.
enum class LidMistake {
    kNone,
    kWrongSerial,    // sends a wrong serial, then corrects it
    kOddReport,      // sends a report other than 599
    kOutOfTurn,      // calls while another station is being worked
    kTakesNearMiss,  // answers a call that is one character off its own
};

struct PileupCaller {
    int id = 0;
    Text call;
    CallerVoice voice;
    bool sends_twice = false;  // sends its call twice each time it calls
    int tries = 0;             // rounds it has called without being worked
    int max_tries = 3;         // it gives up after this many
    LidMistake lid = LidMistake::kNone;

    // The truth: its serial and county.
    Text serial;
    Text county;
    // What it sends: the serial it sends first (a wrong one for kWrongSerial), the
    // report, its exchange as sent and its answer when its call is picked.
    Text sent_serial;
    Text report = u"599";
    Text exchange;
    Text reply;
    // A call one character off that it has corrected already: sent again, it gives in.
    Text corrected;

    // Its next send, when one is due, and when the one under way ends (seconds).
    std::optional<double> due_at;
    Text due_text;
    double sending_until = 0;
    bool called_out_of_turn = false;  // in the contact now under way

    // For the history: when it was first heard, how often the operator asked it for
    // its call and (once picked) its exchange, and the calls not its own it was sent.
    std::optional<double> first_heard;
    int call_queries = 0;
    int exchange_queries = 0;
    std::vector<Text> wrong_calls;

    // Its call as it sends it when it calls.
    Text calling_text() const { return sends_twice ? call + u" " + call : call; }
};
