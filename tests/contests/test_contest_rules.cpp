/*
 * Turns short definitions into ContestRules and follows a contact through them: draw_station makes
 * the fields and the text sent, judge compares a typed copy with them, and score turns a whole log
 * into points and multipliers. The comparison of single values and the prefix rule are also
 * checked on their own, from tables. Draws come from a seeded generator; where a share is tested,
 * many draws are counted and the limits leave room for chance.
 */
#include <gtest/gtest.h>

#include <map>

#include "contests/contest_fixtures.h"
#include "contests/contest_rules.h"
#include "contests/definition_reader.h"
#include "contests/districts.h"

namespace {

// The same seed repeats the same draws with one standard library, but the distribution may give
// others elsewhere, so tests should not rest on exact sequences.
class SeededRandom final : public RandomSource {
  public:
    explicit SeededRandom(std::uint32_t seed) : engine_(seed) {}
    std::uint32_t random_below(std::uint32_t n) override {
        // The upper bound is inclusive, hence n - 1: for n = 3 the results are 0, 1 and 2. With n
        // = 0 the subtraction would wrap to the largest 32-bit value, so that case returns 0
        // first.
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }

  private:
    std::mt19937 engine_;
};

// Needs no file on disk; "t.toml" is just the name given to the reader. If the text cannot be
// read, the test fails with the reader's own message.
ContestRules rules_from(const std::string& text) {
    DefinitionRead r = read_definition(text, "t", "t.toml");
    EXPECT_TRUE(r.definition) << r.problem.message();
    return ContestRules(*r.definition, small_reference_data(), nullptr);
}

// A contact within one country meets both same_country and same_continent, and the scoring test
// expects the 0 points of the first. Tests append further tables to this text, so it must end with
// a line break.
const std::string kZoneContest =
    "title = \"Zones\"\nexchange = [\"rst\", \"zone\"]\n"
    "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\ncut = \"N\"\n"
    "[fields.zone]\nkind = \"cq_zone\"\nsource = \"country\"\nwidth = 2\ncut = \"T\"\ncut_share = 0.5\n"
    "[operator]\nexchange = [\"rst\", \"zone\"]\nzone = \"5\"\n"
    "[score]\nmultipliers = [\"zone\", \"country\"]\n"
    "[[score.points]]\nwhen = \"same_country\"\npoints = 0\n"
    "[[score.points]]\nwhen = \"same_continent\"\npoints = 1\n"
    "[[score.points]]\nwhen = \"other_continent\"\npoints = 3\n";

TEST(ContestRules, ZonesComeFromTheCallsCountryAndAreKeyedWithCutNumbers) {
    const ContestRules rules = rules_from(kZoneContest);
    SeededRandom random(7);
    // Three of these five zones begin with a zero, which gives 3 x 200 = 600 draws where a cut is
    // possible.
    const std::map<std::string, std::string> zone_of = {
        {"K1ABC", "05"}, {"W6XYZ", "03"}, {"DL1AA", "14"}, {"JA1ZZZ", "25"}, {"VE7AA", "03"}};
    int cut = 0, digits = 0;
    for (int i = 0; i < 200; ++i)
        for (const auto& [call, zone] : zone_of) {
            const DrawnStation s = rules.draw_station(random, call, "001");
            ASSERT_EQ(s.fields.size(), 2u);
            // The field keeps its plain digits even when the text sent has them cut: "05" here may
            // go out as "T5".
            EXPECT_EQ(*s.value_of("zone"), zone) << call;
            ASSERT_EQ(s.sent.substr(0, 4), "5NN ");
            const std::string sent_zone = s.sent.substr(4);
            if (zone[0] != '0') {
                EXPECT_EQ(sent_zone, zone);
            } else {
                EXPECT_TRUE(sent_zone == zone || sent_zone == "T" + zone.substr(1)) << sent_zone;
                (sent_zone[0] == 'T' ? cut : digits) += 1;
            }
        }
    // Half the stations cut the zero of a zone below 10, half send it as a digit
    // (600 zones below 10 in all).
    EXPECT_GT(cut, 240);
    // The two counts add up to 600 with about 300 expected for each, so both limits together keep
    // each between 241 and 359.
    EXPECT_GT(digits, 240);
}

TEST(ContestRules, CopiesAreJudgedByTheDefinition) {
    const std::string serial_contest =
        "title = \"Serials\"\nexchange = [\"rst\", \"nr\", \"loc\"]\n"
        "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\n"
        "[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
        "[fields.loc]\nkind = \"state\"\nsource = \"fixed\"\nvalue = \"TX\"\n"
        "[operator]\nexchange = [\"nr\"]\n";
    // The three rules differ only in their [judge] table. Without one, the required fields are the
    // number and the location, and the report may be left out.
    const ContestRules any_order = rules_from(serial_contest);
    const ContestRules in_order = rules_from(serial_contest + "[judge]\norder = \"sent\"\n");
    const ContestRules rst_too = rules_from(serial_contest + "[judge]\nrequired = [\"rst\", \"nr\"]\n");
    SeededRandom random(1);
    // One station serves all three rules, which works because they share the same fields and
    // exchange.
    const DrawnStation s = any_order.draw_station(random, "K5AA", "042");
    ASSERT_EQ(s.sent, "599 042 TX");
    struct Case {
        const ContestRules* rules;
        const char* copy;
        bool accepted;
        const char* miscopied;
    };
    // The third value names the first field found wrong. An empty copy fails at "nr", the first
    // one required. With the order fixed, "TX 42" also fails at "nr", because TX stands where the
    // number belongs. For rst_too a lone "42" is taken as the report.
    const Case cases[] = {
        {&any_order, "042 TX", true, ""},
        {&any_order, "42 tx", true, ""},        // leading zeros and case do not matter
        {&any_order, "T42 TX", true, ""},       // cut letters typed as heard
        {&any_order, "TX 42", true, ""},        // any order
        {&any_order, "599 42 TX", true, ""},    // the report may be typed too
        {&any_order, "43 TX", false, "nr"},
        {&any_order, "42", false, "loc"},       // a required field missing
        {&any_order, "42 TX TX", false, "exchange"},  // a word that fits no field
        {&any_order, "", false, "nr"},
        {&in_order, "42 TX", true, ""},
        {&in_order, "TX 42", false, "nr"},
        {&rst_too, "5NN 42", true, ""},
        {&rst_too, "42", false, "rst"},  // the words stand for the fields in the order sent
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.copy);
        const Judgement j = c.rules->judge(s, c.copy);
        EXPECT_EQ(j.accepted, c.accepted);
        EXPECT_EQ(j.miscopied, c.miscopied);
    }
    // Tells a wrong copy of the right length from an incomplete one: "43 TX" has the two words
    // wanted, "43" only one.
    EXPECT_TRUE(any_order.judge(s, "43 TX").as_many_words);
    EXPECT_FALSE(any_order.judge(s, "43").as_many_words);
    // The model copy holds just the required fields, in the order sent and with leading zeros
    // kept.
    EXPECT_EQ(any_order.copy_of(s), "042 TX");
    EXPECT_EQ(rst_too.copy_of(s), "599 042");
}

TEST(ContestRules, SameValueFollowsTheKind) {
    struct Case {
        FieldKind kind;
        const char* truth;
        const char* copied;
        bool same;
    };
    // Number kinds compare by value after cut letters are read as digits: "TNT" is 090 and equals
    // 90, but "9" is not 90. In names and states the letters stay letters, so "ANN" is not "A99".
    // A power in letters matches only as such: "KW" is not "1000".
    const Case cases[] = {
        {FieldKind::kSerial, "007", "7", true},     {FieldKind::kSerial, "007", "TT7", true},
        {FieldKind::kSerial, "090", "TNT", true},   {FieldKind::kSerial, "090", "9", false},
        {FieldKind::kReport, "599", "5NN", true},   {FieldKind::kPower, "KW", "KW", true},
        {FieldKind::kPower, "100", "1TT", true},    {FieldKind::kPower, "KW", "1000", false},
        {FieldKind::kName, "ANN", "A99", false},    {FieldKind::kState, "TN", "T9", false},
        {FieldKind::kCheck, "05", "5", true},       {FieldKind::kCounty, "TRAV", "trav", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(same_value(c.kind, c.truth, c.copied), c.same) << c.truth << " / " << c.copied;
}

TEST(ContestRules, StatesFitTheCallDistrictMostOfTheTime) {
    const ContestRules rules = rules_from(
        "title = \"S\"\nexchange = [\"loc\"]\n"
        "[fields.loc]\nkind = \"state\"\nsource = \"district\"\nfit_share = 0.9\noutside = \"prefix\"\n"
        "[operator]\nexchange = [\"loc\"]\n");
    SeededRandom random(3);
    int fits = 0;
    const int draws = 2000;
    // California must be the only state that fits a W6 call, otherwise counting "CA" below would
    // not measure the share that fits.
    const std::vector<std::string> sixth = fitting(DistrictList::kStates, "K", "W6XYZ");
    ASSERT_EQ(sixth, std::vector<std::string>{"CA"});
    for (int i = 0; i < draws; ++i) {
        const std::string v = *rules.draw_station(random, "W6XYZ", "1").value_of("loc");
        const auto& all = all_of(DistrictList::kStates);
        EXPECT_NE(std::find(all.begin(), all.end(), v), all.end()) << v;
        fits += v == "CA";
    }
    // A share of 0.9 gives about 1800 of 2000 draws; the limits are 1700 and 1900.
    EXPECT_GT(fits, draws * 85 / 100);
    EXPECT_LT(fits, draws * 95 / 100);
    // Stations abroad send their country's prefix.
    EXPECT_EQ(*rules.draw_station(random, "DL1AA", "1").value_of("loc"), "DL");
    int ontario = 0;
    for (int i = 0; i < 200; ++i) ontario += *rules.draw_station(random, "VE3QQ", "1").value_of("loc") == "ON";
    // About 180 of the 200 draws should fit the district, so the limit leaves room for some 20
    // fewer.
    EXPECT_GT(ontario, 160);
}

// The power field is not in the main exchange and is reached through the "dx" form alone. A
// fit_share of 1 makes W6XYZ send CA whatever the seed.
TEST(ContestRules, FormsChooseWhatAStationSendsByWhereItIs) {
    const ContestRules rules = rules_from(
        "title = \"F\"\nexchange = [\"rst\", \"loc\"]\n"
        "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\n"
        "[fields.loc]\nkind = \"state\"\nsource = \"district\"\nfit_share = 1\n"
        "[fields.pwr]\nkind = \"power\"\nsource = \"fixed\"\nvalue = \"KW\"\n"
        "[[forms]]\nfrom = \"dx\"\nexchange = [\"rst\", \"pwr\"]\n"
        "[operator]\nexchange = [\"rst\", \"loc\"]\nloc = \"ct\"\n");
    SeededRandom random(5);
    EXPECT_EQ(rules.draw_station(random, "DL1AA", "1").sent, "599 KW");
    EXPECT_EQ(rules.draw_station(random, "JA1ZZZ", "1").sent, "599 KW");
    EXPECT_EQ(rules.draw_station(random, "W6XYZ", "1").sent, "599 CA");
    // The default "ct" goes out in capitals, and a value given by the operator takes its place.
    EXPECT_EQ(rules.operator_exchange({}, "1"), "599 CT");
    EXPECT_EQ(rules.operator_exchange({{"loc", "ME"}}, "1"), "599 ME");
}

TEST(ContestRules, ALogIsScoredByPointsAndMultipliers) {
    const ContestRules rules = rules_from(kZoneContest);
    SeededRandom random(9);
    // An empty logged call means it was copied correctly. The truth is drawn for the true call, so
    // a busted call is still judged against what that station really sent.
    const auto contact = [&](const std::string& call, const std::string& copy,
                             const std::string& logged = {}) {
        ScoredContact c;
        c.true_call = call;
        c.logged_call = logged.empty() ? call : logged;
        c.truth = rules.draw_station(random, call, "1");
        c.copy = copy;
        return c;
    };
    // Worked from the US (zone 5): a US station 0 points, Canada 1, Germany and Japan 3.
    const std::vector<ScoredContact> log = {
        contact("W6XYZ", "3"),   contact("VE3QQ", "5"),
        contact("DL1AA", "14"),  contact("JA1ZZZ", "24"),  // zone miscopied
        contact("DL1AA", "14"),                           // a dupe scores nothing
        contact("VE7AA", "3", "VE7AB"),                   // busted call
    };
    // The operator's own call decides the points, as each contact is placed by country and
    // continent relative to it.
    const LogScore s = rules.score("K1ABC", log);
    ASSERT_EQ(s.contacts.size(), 6u);
    // Claimed points ignore copying errors: the miscopied JA contact keeps its 3 and the busted
    // VE7 its 1. Only the dupe gets 0, and it is not marked as miscopied.
    const int points[] = {0, 1, 3, 3, 0, 1};
    const char* miscopied[] = {"", "", "", "zone", "", "call"};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(s.contacts[i].points, points[i]) << i;
        EXPECT_EQ(s.contacts[i].miscopied, miscopied[i]) << i;
    }
    EXPECT_EQ(s.raw_points, 8);
    EXPECT_EQ(s.verified_points, 4);  // W6, VE3, DL
    // Claimed: zones 3, 5, 14, 24 and countries K, VE, DL, JA; verified: zones 3, 5, 14 and K, VE, DL.
    EXPECT_EQ(s.claimed_multipliers, 8);
    // The W6 contact earns no points but still counts as a multiplier: it alone brings zone 3 and
    // K here, as the other zone 3 contact has a busted call.
    EXPECT_EQ(s.verified_multipliers, 6);
    // Points times multipliers: 8 x 8 claimed and 4 x 6 verified.
    EXPECT_EQ(s.claimed_score, 64);
    EXPECT_EQ(s.verified_score, 24);
}

TEST(ContestRules, PrefixesCountAsPrefixMultipliersDo) {
    // The prefix runs through the last digit before the suffix letters, so "9A1A" gives "9A1". A
    // lone digit after the slash replaces the call's own, turning K1 into K4; a portable prefix
    // without a digit gets a 0, as in "DL0".
    const std::pair<const char*, const char*> cases[] = {
        {"K1ABC", "K1"}, {"OH2BH", "OH2"}, {"9A1A", "9A1"}, {"N8S", "N8"},
        {"2E0ABC", "2E0"}, {"K1ABC/4", "K4"}, {"DL/K1ABC", "DL0"}, {"KH6XX", "KH6"},
    };
    for (const auto& [call, prefix] : cases) EXPECT_EQ(wpx_prefix(call), prefix) << call;
}

TEST(ContestRules, WithoutTheListsTheDefinitionSaysSoAndStillDraws) {
    DefinitionRead r = read_definition(kZoneContest + "[calls]\nsource = \"scp\"\n", "t", "t.toml");
    ASSERT_TRUE(r.definition);
    // Empty reference data stands for a computer where neither list is installed; the note must
    // name both.
    const ContestRules rules(*r.definition, std::make_shared<ReferenceData>(), nullptr);
    EXPECT_NE(rules.note().find("cty.dat and MASTER.SCP"), std::string::npos) << rules.note();
    SeededRandom random(2);
    // With no call list to draw from, the call comes from the function passed in.
    EXPECT_EQ(rules.draw_call(random, [] { return std::string("W5POOL"); }), "W5POOL");
    const DrawnStation s = rules.draw_station(random, "W5POOL", "1");
    const int zone = std::stoi(*s.value_of("zone"));
    // The country is unknown without its list, so the station may send any CQ zone, 1 to 40.
    EXPECT_GE(zone, 1);
    EXPECT_LE(zone, 40);
}

}  // namespace
