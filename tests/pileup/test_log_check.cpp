// Scoring a contact against what the station really sent.
#include <gtest/gtest.h>

#include "contest/simulator_state.h"
#include "pileup/log_check.h"

namespace {

// Builds a contact whose true side is fixed at K1ABC, 042 and DALL, so a test varies only what was
// logged and whether a near miss was taken. The number, verdict and defined exchange keep their
// defaults; a test that needs them sets them afterwards.
ContactCheck contact(int type, const char16_t* logged_call, const char16_t* logged_serial,
                     const char16_t* logged_county, bool near_miss = false) {
    ContactCheck c;
    c.contest_type = type;
    c.logged_call = logged_call;
    c.logged_serial = logged_serial;
    c.logged_county = logged_county;
    c.true_call = u"K1ABC";
    c.true_serial = u"042";
    c.true_county = u"DALL";
    c.took_near_miss = near_miss;
    return c;
}

// The rows fix the order of precedence as well as the verdicts. K1ABD with 024 has both call and
// serial wrong and counts as a busted call, while the same wrong call with the near-miss flag set
// becomes not in log. Serials match by value, so 42 equals 042, and county case is ignored, so
// dall equals DALL.
TEST(LogCheck, VerdictsFromLoggedAgainstTrue) {
    struct Case {
        ContactCheck c;
        Verdict verdict;
    } cases[] = {
        {contact(kRstSerial, u"K1ABC", u"042", u""), Verdict::kCorrect},
        {contact(kRstSerial, u"K1ABC", u"42", u""), Verdict::kCorrect},
        {contact(kRstSerial, u"K1ABC", u"024", u""), Verdict::kWrongExchange},
        {contact(kRstSerial, u"K1ABD", u"042", u""), Verdict::kBustedCall},
        {contact(kRstSerial, u"K1ABD", u"024", u""), Verdict::kBustedCall},
        {contact(kRstSerial, u"K1ABD", u"042", u"", true), Verdict::kNotInLog},
        // Texas sends no serial: only the county counts.
        {contact(kTxCounty, u"K1ABC", u"999", u"DALL"), Verdict::kCorrect},
        {contact(kTxCountyState, u"K1ABC", u"042", u"HARR"), Verdict::kWrongExchange},
        // California: county and serial both count.
        {contact(kCaCounty, u"K1ABC", u"042", u"dall"), Verdict::kCorrect},
        {contact(kCaCountyState, u"K1ABC", u"043", u"DALL"), Verdict::kWrongExchange},
        {contact(kCaCounty, u"K1ABC", u"042", u"LANG"), Verdict::kWrongExchange},
    };
    for (const Case& c : cases)
        EXPECT_EQ(judge_contact(c.c), c.verdict)
            << c.c.contest_type << " " << text_to_utf8(c.c.logged_call) << " "
            << text_to_utf8(c.c.logged_serial) << " " << text_to_utf8(c.c.logged_county);
}

TEST(LogCheck, SummaryCountsRawAndVerified) {
    // Entries 0 and 4 keep the default verdict, which counts as verified: 5 raw less the 3 marked
    // below leaves 2.
    std::vector<ContactCheck> log(5);
    log[1].verdict = Verdict::kBustedCall;
    log[2].verdict = Verdict::kWrongExchange;
    log[3].verdict = Verdict::kNotInLog;
    const LogCheckSummary s = summarise(log);
    EXPECT_EQ(s.raw, 5);
    EXPECT_EQ(s.verified, 2);
    EXPECT_EQ(summary_text(s),
              u"Raw: 5 contacts. Verified: 2. Busted calls: 1, wrong exchanges: 1, "
              u"not in their log: 1.");
    // An empty log still gives the full sentence, with every count at zero.
    EXPECT_EQ(summary_text(summarise({})),
              u"Raw: 0 contacts. Verified: 0. Busted calls: 0, "
              u"wrong exchanges: 0, not in their log: 0.");
}

TEST(LogCheck, LineShowsTheTruthWhereItDiffers) {
    ContactCheck c = contact(kCaCounty, u"K1ABD", u"042", u"DALL");
    c.number = 7;
    // contact() sets no verdict, so it is judged here before the line is made.
    c.verdict = judge_contact(c);
    // The number is right-aligned to four places, and only the true call follows the logged
    // exchange, because county and serial match.
    EXPECT_EQ(check_line(c), u"   7 K1ABD      DALL 042   K1ABC            busted call");
    c = contact(kRstSerial, u"K1ABC", u"024", u"");
    c.number = 12;
    c.verdict = judge_contact(c);
    // Here the call is right, so the truth column holds the serial 042 instead.
    EXPECT_EQ(check_line(c), u"  12 K1ABC      024        042              wrong exchange");
    // With a contest definition in use the line shows its fields, not the contest type's.
    c = contact(kRstSerial, u"K1ABD", u"042", u"");
    c.number = 3;
    // This text takes the place of the logged 042 in the line; the verdict still comes from the
    // wrong call.
    c.defined_exchange = u"5NN 05";
    c.verdict = judge_contact(c);
    EXPECT_EQ(check_line(c), u"   3 K1ABD      5NN 05     K1ABC            busted call");
}

}  // namespace
