// A contest definition in the pile-up: the operator sends the definition's own
// exchange, with the values they gave (the definition's defaults for the others),
// their own call where the contest sends one, and the contact's number where a serial
// is sent; the station worked takes that exchange sent alone as it takes the call and
// exchange. Without a definition the usual "5NN" and three digits go. The pile-up
// sample of a contest sends the same with the definition's defaults.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "app/cli/contest_sample.h"
#include "contests/contest_library.h"
#include "contests/defined_contest.h"
#include "pileup/morse_timing.h"
#include "pileup/pileup_rig.h"

namespace {

const std::string kData = std::string(DW_SOURCE_DIR) + "/data";

const ContestLibrary& shipped() {
    static const ContestLibrary lib =
        load_contest_library({kData + "/contests"}, {kData},
                             std::make_shared<const ReferenceData>(ReferenceData::load(kHamradioFilesFolder)));
    return lib;
}

struct OperatorCase {
    const char* contest;  // empty: the window's contest type, no definition
    std::vector<FieldValue> values;
    const char16_t* first;   // the exchange of the first contact
    const char16_t* second;  // and of the next one
};

const OperatorCase kOperatorCases[] = {
    {"", {}, u"5NN 001", u"5NN 002"},
    {"cq-ww-dx", {{"zone", "14"}}, u"5NN 14", u"5NN 14"},
    {"cq-ww-dx", {}, u"5NN T5", u"5NN T5"},  // the default zone, its zero cut
    {"cq-wpx", {}, u"5NN TT1", u"5NN TT2"},
    {"arrl-sweepstakes",
     {{"prec", "B"}, {"check", "72"}, {"section", "OH"}},
     u"1 B QX0DAH 72 OH",
     u"2 B QX0DAH 72 OH"},
    {"arrl-sweepstakes", {{"call", "K1XX"}}, u"1 A K1XX 99 CT", u"2 A K1XX 99 CT"},
    {"cwops-cwt", {{"name", "ANN"}, {"nr", "77"}}, u"ANN 77", u"ANN 77"},
    {"naqp", {{"name", "BOB"}, {"loc", ""}}, u"BOB CT", u"BOB CT"},  // empty: the default
    {"arrl-field-day", {{"class", "2A"}, {"section", "EMA"}}, u"2A EMA", u"2A EMA"},
};

TEST(ContestOperatorExchange, ThePileUpsOperatorSendsTheDefinitionsExchange) {
    for (const OperatorCase& c : kOperatorCases) {
        SCOPED_TRACE(std::string(c.contest) + " " + text_to_utf8(c.first));
        SeededRandom random(8);
        PileupRig rig(random);
        rig.engine->set_callers(3);
        std::optional<DefinedContest> contest;
        if (*c.contest) {
            std::shared_ptr<const ContestRules> rules = shipped().shared(c.contest);
            ASSERT_NE(rules, nullptr);
            contest.emplace(rules, [&rig] { return rig.view.my_call; });
            contest->set_my_values(c.values);
            rig.engine->set_defined_exchange(&*contest);
        }
        EXPECT_EQ(rig.engine->operator_exchange(), c.first);

        // Enter on a call: the call and the exchange.
        const PileupCaller target = rig.work_caller(0);
        ASSERT_EQ(rig.engine->phase(), PileupEngine::Phase::kWorking);
        EXPECT_EQ(rig.audio.of(AudioEvent::kSidetone).back().text, target.call + u" " + c.first);

        // The exchange alone (the loggers' key): the station answers it again.
        const double t = rig.engine->now_seconds();
        rig.engine->send_as_operator(c.first);
        rig.run_for(morse_seconds(c.first, rig.view.speed) + 1.0);
        std::vector<Text> answers;
        for (const AudioEvent& e : rig.audio.of(AudioEvent::kCaller))
            if (e.at >= t) answers.push_back(e.text);
        EXPECT_EQ(answers, std::vector<Text>{target.reply});
        rig.until_quiet();

        // Logged: the next contact's exchange has the next serial.
        rig.copy_and_enter(contest ? contest->copy(target.call) : target.serial);
        ASSERT_EQ(rig.view.log.size(), 1u);
        EXPECT_EQ(rig.engine->operator_exchange(), c.second);
    }
}

// What the operator sends and how many contacts were logged before it.
struct OperatorSends final : PileupObserver {
    void operator_sent(const Text& text) override { sent.push_back({text, logged}); }
    void pileup_contact(const ContactCheck&) override { ++logged; }
    std::vector<std::pair<Text, int>> sent;
    int logged = 0;
};

// The sample's operator (Demo) calls each station with the definition's exchange and
// its defaults: "#" stands for the contact's number.
TEST(ContestOperatorExchange, APileUpSampleOfAContestSendsItsExchangeWithTheDefaults) {
    struct Case {
        const char* contest;
        std::string exchange;
    } cases[] = {
        {"cq-ww-dx", "5NN T5"},
        {"arrl-sweepstakes", "# A QX0DAH 99 CT"},
        {"cwops-cwt", "DAVE 1234"},
        {"arrl-field-day", "1D CT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contest);
        std::shared_ptr<const ContestRules> rules = shipped().shared(c.contest);
        ASSERT_NE(rules, nullptr);
        OperatorSends sends;
        PileupSampleOptions o;
        o.callers = 3;
        o.wpm = 40;
        o.seconds = 30;
        o.conditions.seed = 7;
        o.observer = &sends;
        const ContestPileupSample sample = render_contest_pileup_sample(o, rules);
        std::set<Text> calls;
        for (const PileupSampleCaller& k : sample.heard) calls.insert(k.call);
        int checked = 0;
        for (const auto& [text, logged] : sends.sent) {
            const std::size_t blank = text.find(u' ');
            if (blank == Text::npos || !calls.count(text.substr(0, blank))) continue;
            std::string want = c.exchange;
            if (const std::size_t at = want.find('#'); at != std::string::npos)
                want.replace(at, 1, std::to_string(logged + 1));
            EXPECT_EQ(text_to_utf8(text.substr(blank + 1)), want);
            ++checked;
        }
        EXPECT_GE(checked, 1);
    }
}

}  // namespace
