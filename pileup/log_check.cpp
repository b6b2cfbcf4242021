/*
 * Scores contacts and words the results. judge_contact only returns its verdict; the tally and the
 * printed line read the one stored in the contact, so it has to be stored before they are called.
 * Which parts of an exchange count, serial, county or both, is decided by contest type in two
 * helpers that the scoring and the printed text share.
 */
#include "pileup/log_check.h"

#include <string>

#include "contest/qso_engine.h"
#include "contest/simulator_state.h"

namespace {

Text decimal(long long v) {
    const std::string s = std::to_string(v);
    // Digits and a minus sign are plain ASCII, so each char widens to the same character.
    return Text(s.begin(), s.end());
}

bool serial_counts(int contest_type) {
    return contest_type == kRstSerial || contest_type == kCaCounty ||
           contest_type == kCaCountyState;
}

bool county_counts(int contest_type) {
    // A range test, so it depends on the numeric order of the contest types: a type numbered
    // between these two counts as having a county.
    return contest_type >= kTxCounty && contest_type <= kCaCountyState;
}

}  // namespace

// The first difference found decides, so a wrong call hides a wrong exchange. took_near_miss
// matters only when the calls differ. For a type with neither serial nor county the call alone
// decides.
Verdict judge_contact(const ContactCheck& c) {
    if (!same_text_ignoring_case(c.logged_call, c.true_call))
        return c.took_near_miss ? Verdict::kNotInLog : Verdict::kBustedCall;
    if (serial_counts(c.contest_type) && !same_number(c.true_serial, c.logged_serial))
        return Verdict::kWrongExchange;
    if (county_counts(c.contest_type) && !same_text_ignoring_case(c.true_county, c.logged_county))
        return Verdict::kWrongExchange;
    return Verdict::kCorrect;
}

Text verdict_text(Verdict verdict) {
    switch (verdict) {
        case Verdict::kBustedCall:
            return u"busted call";
        case Verdict::kWrongExchange:
            return u"wrong exchange";
        case Verdict::kNotInLog:
            return u"not in their log";
        default:
            return u"correct";
    }
}

// Each contact adds one to raw and one to the count of its verdict, so the four counts add up to
// raw: 12 raw may be 10 verified, 1 busted and 1 wrong exchange. A contact whose verdict was not
// set holds the default and counts as verified.
LogCheckSummary summarise(const std::vector<ContactCheck>& contacts) {
    LogCheckSummary s;
    for (const ContactCheck& c : contacts) {
        ++s.raw;
        switch (c.verdict) {
            case Verdict::kCorrect:
                ++s.verified;
                break;
            case Verdict::kBustedCall:
                ++s.busted;
                break;
            case Verdict::kWrongExchange:
                ++s.wrong_exchange;
                break;
            case Verdict::kNotInLog:
                ++s.not_in_log;
                break;
        }
    }
    return s;
}

Text summary_text(const LogCheckSummary& s) {
    return u"Raw: " + decimal(s.raw) + u" contacts. Verified: " + decimal(s.verified) +
           u". Busted calls: " + decimal(s.busted) + u", wrong exchanges: " +
           decimal(s.wrong_exchange) + u", not in their log: " + decimal(s.not_in_log) + u".";
}

Text exchange_text(int contest_type, const Text& serial, const Text& county) {
    const bool with_county = county_counts(contest_type);
    const bool with_serial = serial_counts(contest_type);
    // The blank goes in only between two parts, so one part alone has no stray space.
    return (with_county ? county : Text()) + (with_county && with_serial ? u" " : u"") +
           (with_serial ? serial : Text());
}

Text check_line(const ContactCheck& c) {
    Text line = pad_left(decimal(c.number), 4) + u" " + pad_right(c.logged_call, 10);
    const Text logged = c.defined_exchange.empty()
                            ? exchange_text(c.contest_type, c.logged_serial, c.logged_county)
                            : c.defined_exchange;
    line += u" " + pad_right(logged, 10);
    // Stays blank for a correct contact. A wrong exchange shows every part that counts, even if
    // only one was miscopied: "DALL 047" logged for "DALL 042" prints "DALL 042" here.
    Text truth;
    if (!same_text_ignoring_case(c.logged_call, c.true_call)) truth += c.true_call;
    if (c.verdict == Verdict::kWrongExchange)
        truth += (truth.empty() ? u"" : u" ") +
                 exchange_text(c.contest_type, c.true_serial, c.true_county);
    line += u" " + pad_right(truth, 16) + u" " + verdict_text(c.verdict);
    return line;
}
