#pragma once
// The log check: each contact of the pile-up set against what the station really
// sent, as a contest's log checkers would score it.
#include <vector>

#include "contest/clock.h"
#include "keyer/text.h"
#include "pileup/pileup_caller.h"

enum class Verdict {
    kCorrect,
    kBustedCall,     // the call logged is not the station's (it had corrected it)
    kWrongExchange,  // the call is right, the exchange copied is not what it meant
    kNotInLog,       // a careless station took a call not quite its own: no log has it
};

// One logged contact with its truth.
struct ContactCheck {
    int number = 0;
    DateTime time = 0;
    int contest_type = 0;
    // As logged.
    Text logged_call;
    Text logged_serial;
    Text logged_county;
    // As the station really was.
    Text true_call;
    Text true_serial;
    Text true_county;
    LidMistake lid = LidMistake::kNone;
    bool took_near_miss = false;  // the station answered a call one character off
    Verdict verdict = Verdict::kCorrect;

    // How the contact went, for the history.
    int station_wpm = 0;
    double seconds_to_log = 0;  // from the station's first call
    int call_queries = 0;
    int exchange_queries = 0;
    std::vector<Text> wrong_calls;  // calls sent to it that were not its own, in order
    // With a contest definition in use: its fields as logged ("5NN 05"); the log check
    // shows them in place of the contest type's serial and county.
    Text defined_exchange;
};

// Scores one contact from its logged and true parts.
Verdict judge_contact(const ContactCheck& contact);
// "correct", "busted call", "wrong exchange", "not in their log".
Text verdict_text(Verdict verdict);

struct LogCheckSummary {
    int raw = 0;       // contacts logged
    int verified = 0;  // of them, correct
    int busted = 0;
    int wrong_exchange = 0;
    int not_in_log = 0;
};
LogCheckSummary summarise(const std::vector<ContactCheck>& contacts);
// "Raw: 12 contacts. Verified: 10." and what was lost, for the log check's head.
Text summary_text(const LogCheckSummary& summary);
// The part of an exchange that counts in the contest type: "DALL 042", "042", "DALL".
Text exchange_text(int contest_type, const Text& serial, const Text& county);
// One line per contact: the logged line's parts, the truth where it differs, the verdict.
Text check_line(const ContactCheck& contact);
