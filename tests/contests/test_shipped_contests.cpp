// Every shipped definition, as the program loads it with the installed lists: the
// stations of its band sample, and many more drawn, send exchanges that fit their
// calls, and their copies are judged as the definition says.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "app/cli/contest_sample.h"
#include "contests/contest_library.h"
#include "contests/districts.h"
#include "contests/text_parts.h"

namespace {

// Draws from a fixed seed, so a station that fails comes up again on the next run. The C++
// standard fixes the engine's sequence but not how uniform_int_distribution maps it to a range, so
// another standard library may draw other stations.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t random_below(std::uint32_t n) override {
        // The distribution includes both ends, so n = 3 gives 0, 1 or 2. Without the check, n = 0
        // would make n - 1 wrap round to 4294967295.
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }

  private:
    std::mt19937 engine_;
};

const std::string kData = std::string(DW_SOURCE_DIR) + "/data";

// The lists are loaded on the first call and shared by every later one, the library below
// included, so values are checked against the same data the contests were loaded with.
std::shared_ptr<const ReferenceData> installed_lists() {
    static const auto lists = std::make_shared<const ReferenceData>(ReferenceData::load(kHamradioFilesFolder));
    return lists;
}

const ContestLibrary& shipped() {
    static const ContestLibrary lib = load_contest_library({kData + "/contests"}, {kData}, installed_lists());
    return lib;
}

bool listed(const std::vector<std::string>& list, const std::string& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Blank lines are dropped and the others trimmed. A file that cannot be opened gives an empty
// list, and then every county looked up in it is reported as a misfit.
std::vector<std::string> lines_of(const std::string& file) {
    std::ifstream in(kData + "/" + file);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);)
        if (!trim_view(line).empty()) out.emplace_back(trim_view(line));
    return out;
}

// Whether the value a station sends in this field fits its call; the reason when not.
std::string misfit(const ContestRules& rules, const FieldSpec& f, const std::string& call,
                   const std::string& serial, const std::string& value) {
    const CtyMatch m = installed_lists()->cty.lookup(call);
    const std::string country = m ? m.country->prefix : "";
    // Kinds tied to the call, the serial or a known list are settled in the switch. The others
    // leave it and are checked by where their value comes from.
    switch (f.kind) {
        case FieldKind::kCqZone:
            // Compared as numbers, so a zone sent as 05 equals 5. A call that matches no country
            // fails whatever its zone.
            return m && std::stoi(value) == m.cq_zone ? "" : "CQ zone not the country's";
        case FieldKind::kItuZone:
            return m && std::stoi(value) == m.itu_zone ? "" : "ITU zone not the country's";
        case FieldKind::kSection:
            return listed(all_of(DistrictList::kSections), value) ? "" : "no section";
        case FieldKind::kState:
            return listed(all_of(DistrictList::kStates), value) || value == "DX" || value == country
                       ? ""
                       : "no state, province or country";
        case FieldKind::kCounty:
            return listed(lines_of(f.list_file), value) ? "" : "no county of " + f.list_file;
        case FieldKind::kSerial:
            return value == serial ? "" : "not the serial";
        case FieldKind::kCall:
            return value == call ? "" : "not the call";
        default:
            break;
    }
    if (f.source == FieldSource::kList || f.source == FieldSource::kFixed)
        return listed(f.values, value) ? "" : "not from its list";
    if (f.source == FieldSource::kRange) {
        // The number is what follows the prefix, and low and high are themselves allowed. The
        // prefix is compared in the same condition as the range.
        const int n = std::stoi(value.substr(f.prefix.size()));
        return value.rfind(f.prefix, 0) == 0 && n >= f.low && n <= f.high ? "" : "out of its range";
    }
    (void)rules;
    // Fields of other kinds and sources have no rule here and count as fitting.
    return {};
}

// Checks a drawn station three ways: its call against the places the contest allows, each value
// against the call, and the judging of its copy. An ASSERT here leaves only this helper, so the
// calling test goes on unless it looks at HasFailure.
void expect_fits(const ContestRules& rules, const std::string& call, const DrawnStation& s,
                 const std::string& serial) {
    SCOPED_TRACE(call + ": " + s.sent);
    const ContestDefinition& d = rules.definition();
    ASSERT_FALSE(s.fields.empty());
    // Where the calls come from only some places, they do.
    EXPECT_TRUE(rules.at_place(d.calls.where, call));
    std::vector<std::string> words = split_blanks(s.sent);
    // The loop reads words and fields by one index, so there must be exactly one word for each
    // field.
    ASSERT_EQ(words.size(), s.fields.size());
    for (std::size_t i = 0; i < s.fields.size(); ++i) {
        const FieldSpec& f = *d.field(s.fields[i].name);
        EXPECT_EQ(misfit(rules, f, call, serial, s.fields[i].value), "") << f.name << " " << s.fields[i].value;
        // What is keyed is the value, with cut numbers at most.
        EXPECT_TRUE(same_value(f.kind, s.fields[i].value, words[i]) || uncut(words[i]) == s.fields[i].value)
            << words[i];
    }
    // The copy Demo types is accepted; one field miscopied is not, and is named.
    EXPECT_TRUE(rules.judge(s, rules.copy_of(s)).accepted);
    const std::string copy = rules.copy_of(s);
    // The Q spoils the first word: a copy that starts with 14 would start with Q14.
    const std::string wrong = "Q" + copy;
    const Judgement j = rules.judge(s, wrong);
    EXPECT_FALSE(j.accepted);
    EXPECT_FALSE(j.miscopied.empty());
}

TEST(ShippedContests, AllLoadWithTheInstalledLists) {
    if (!installed_lists()->has_cty() || !installed_lists()->has_scp())
        GTEST_SKIP() << "hamradio-files is not installed";
    for (const DefinitionProblem& p : shipped().skipped) ADD_FAILURE() << p.message();
    // These must be there. A further definition in the folder does not fail this test, and the
    // loops over shipped().contests take it in.
    const char* const expected[] = {
        "arrl-dx-dx", "arrl-dx-wve", "arrl-field-day", "arrl-sweepstakes", "california-qso-party",
        "cq-wpx", "cq-ww-dx", "cwops-cwt", "iaru-hf", "k1usn-sst", "naqp", "pota-activation",
        "texas-qso-party"};
    for (const char* id : expected) {
        const ContestRules* rules = shipped().find(id);
        ASSERT_NE(rules, nullptr) << id;
        EXPECT_EQ(rules->note(), "") << id;
        EXPECT_FALSE(rules->definition().description.empty()) << id;
    }
}

TEST(ShippedContests, BandSamplesSendExchangesThatFitTheirCalls) {
    if (!installed_lists()->has_cty() || !installed_lists()->has_scp())
        GTEST_SKIP() << "hamradio-files is not installed";
    for (const auto& rules : shipped().contests) {
        SCOPED_TRACE(rules->definition().id);
        BandSampleOptions o;
        o.seconds = 3;
        o.stations = 6;
        o.conditions.seed = 11;
        const ContestSample sample = render_contest_band_sample(o, *rules);
        // 3 seconds at 8000 samples a second, 24000 in all.
        EXPECT_EQ(sample.sound.size(), 3u * 8000u);
        ASSERT_EQ(sample.stations.size(), 6u);
        for (const ContestSampleStation& s : sample.stations) expect_fits(*rules, s.call, s.exchange, "001");
        // The same seed, the same stations.
        EXPECT_EQ(render_contest_band_sample(o, *rules).stations[0].exchange.sent,
                  sample.stations[0].exchange.sent);
    }
}

TEST(ShippedContests, ManyStationsDrawnFitTheirCalls) {
    if (!installed_lists()->has_cty() || !installed_lists()->has_scp())
        GTEST_SKIP() << "hamradio-files is not installed";
    // One generator runs through all the contests, so a change in the draws of one changes the
    // stations drawn for those after it.
    SeededRandom random(2026);
    for (const auto& rules : shipped().contests) {
        SCOPED_TRACE(rules->definition().id);
        std::map<std::string, int> seen;  // each field of the usual exchange turns up
        for (int i = 0; i < 300; ++i) {
            const std::string call = rules->draw_call(random, [] { return std::string("W1AW"); });
            const DrawnStation s = rules->draw_station(random, call, "123");
            expect_fits(*rules, call, s, "123");
            for (const FieldValue& f : s.fields) ++seen[f.name];
            // Stops at the first bad station; the same fault could otherwise be printed hundreds
            // of times.
            if (HasFailure()) return;
        }
        // Indexing the map adds a missing name with 0, so a field that was never sent fails here.
        // Fields found only in the other forms are not asked for.
        for (const std::string& f : rules->definition().exchange) EXPECT_GT(seen[f], 0) << f;
    }
}

TEST(ShippedContests, PileUpCallersSendExchangesThatFitTheirCallsAndDemoLogsThem) {
    if (!installed_lists()->has_cty() || !installed_lists()->has_scp())
        GTEST_SKIP() << "hamradio-files is not installed";
    for (const auto& rules : shipped().contests) {
        SCOPED_TRACE(rules->definition().id);
        PileupSampleOptions o;
        o.callers = 4;
        o.wpm = 40;
        o.seconds = 60;  // long enough for the longest exchange to be worked
        o.conditions.seed = 5;
        const ContestPileupSample sample = render_contest_pileup_sample(o, rules);
        EXPECT_EQ(sample.sound.size(), 60u * 8000u);
        ASSERT_GE(sample.heard.size(), 2u);
        // The two lists go by the same index: the loop pairs each caller heard with the station
        // drawn for it.
        ASSERT_EQ(sample.drawn.size(), sample.heard.size());
        for (std::size_t i = 0; i < sample.heard.size(); ++i) {
            const PileupSampleCaller& k = sample.heard[i];
            expect_fits(*rules, text_to_utf8(k.call), sample.drawn[i], text_to_utf8(k.serial));
            // The key gives what it keys.
            EXPECT_EQ(text_to_utf8(k.exchange), sample.drawn[i].sent);
        }
        // Demo's copies are the definition's, taken by its judging: each contact is in
        // its log, worked as it was sent.
        ASSERT_GE(sample.log.size(), 1u);
        for (const ScoredContact& c : sample.log) {
            EXPECT_EQ(c.logged_call, c.true_call);
            EXPECT_TRUE(rules->judge(c.truth, c.copy).accepted) << c.copy;
        }
        // The key's last column is each caller's exchange.
        const std::string key = pileup_answer_key_csv(sample.heard, true);
        EXPECT_EQ(key.substr(0, key.find('\n')), "call,pitch_hz,wpm,first_call_s,exchange");
        // The comma in front and the line end behind make the match a whole last column, not part
        // of a longer exchange.
        EXPECT_NE(key.find("," + sample.drawn.back().sent + "\n"), std::string::npos) << key;
    }
}

}  // namespace
