/*
 * Turns short simulated contest logs into Cabrillo text and compares the result with the expected
 * lines. Each test reads a contest definition from TOML, builds ContestRules on it with the shared
 * country data, and draws the station's true exchange. That truth is paired with the copy the
 * operator logged, and cabrillo_text gets the rules, a header and the contacts. The definition's
 * exchange list sets the columns, so the definition, the copy and the expected line have to be
 * changed together.
 */
#include <gtest/gtest.h>

#include "contests/cabrillo.h"
#include "contests/contest_fixtures.h"
#include "contests/definition_reader.h"

namespace {

// The claimed score is 2 contacts at 3 points, times 2 zones, which makes 12. The miscopied 24
// still earns its multiplier, since the claim rests on what was logged.
TEST(Cabrillo, WritesTheHeaderAndOneLineAContactFieldByField) {
    DefinitionRead r = read_definition(
        "title = \"Zones\"\ncabrillo = \"CQ-WW-CW\"\nexchange = [\"rst\", \"zone\"]\n"
        "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = \"599\"\ncut = \"N\"\n"
        "[fields.zone]\nkind = \"cq_zone\"\nsource = \"country\"\nwidth = 2\n"
        "[operator]\nexchange = [\"rst\", \"zone\"]\nzone = \"5\"\n"
        "[[score.points]]\npoints = 3\n[score]\nmultipliers = [\"zone\"]\n",
        "zones", "zones.toml");
    ASSERT_TRUE(r.definition) << r.problem.message();
    const ContestRules rules(*r.definition, small_reference_data(), nullptr);
    // Zero is below any positive bound, so this source is valid for each draw and makes the
    // stations repeatable.
    class First final : public RandomSource {
        std::uint32_t random_below(std::uint32_t) override { return 0; }
    } first;
    std::vector<ScoredContact> log;
    for (const char* call : {"DL1AA", "JA1ZZZ"}) {
        ScoredContact c;
        c.utc = "2026-11-28 0012";
        c.logged_call = c.true_call = call;
        c.truth = rules.draw_station(first, call, "1");
        // The copy holds only the zone, yet the QSO line must show the fixed report 599 before it.
        c.copy = std::string(call) == "DL1AA" ? "14" : "24";  // the second zone miscopied
        log.push_back(c);
    }
    CabrilloLog header;
    header.my_call = "k1abc";
    header.my_exchange = {{"zone", "05"}};
    header.created_by = "Dashwren 1.02";
    // The whole text is compared, so the order of the header lines, the CRLF ends and the
    // upper-case call all count.
    EXPECT_EQ(cabrillo_text(rules, header, log),
              "START-OF-LOG: 3.0\r\n"
              "CREATED-BY: Dashwren 1.02\r\n"
              "CONTEST: CQ-WW-CW\r\n"
              "CALLSIGN: K1ABC\r\n"
              "CATEGORY-OPERATOR: SINGLE-OP\r\n"
              "CATEGORY-MODE: CW\r\n"
              "CATEGORY-BAND: 20M\r\n"
              "CLAIMED-SCORE: 12\r\n"  // 6 points, zones 14 and 24 as logged
              "SOAPBOX: worked in a simulator, Zones\r\n"
              "QSO: 14025 CW 2026-11-28 0012 K1ABC 599 05 DL1AA 599 14\r\n"
              "QSO: 14025 CW 2026-11-28 0012 K1ABC 599 05 JA1ZZZ 599 24\r\n"
              "END-OF-LOG:\r\n");
}

// Sweepstakes sends the call inside the exchange; the QSO line already holds both
// calls, and the sponsor's template has no column for a second copy on either side.
TEST(Cabrillo, ACallSentInTheExchangeIsNotWrittenTwice) {
    DefinitionRead r = read_definition(
        "title = \"Sweeps\"\ncabrillo = \"ARRL-SS-CW\"\n"
        "exchange = [\"nr\", \"prec\", \"call\", \"check\", \"section\"]\n"
        "[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n"
        "[fields.prec]\nkind = \"precedence\"\nsource = \"fixed\"\nvalue = \"B\"\n"
        "[fields.call]\nkind = \"call\"\nsource = \"call\"\n"
        "[fields.check]\nkind = \"check\"\nsource = \"fixed\"\nvalue = \"88\"\n"
        "[fields.section]\nkind = \"section\"\nsource = \"fixed\"\nvalue = \"NNJ\"\n"
        "[judge]\nrequired = [\"nr\", \"prec\", \"check\", \"section\"]\n"
        "[operator]\nexchange = [\"nr\", \"prec\", \"call\", \"check\", \"section\"]\n"
        "prec = \"A\"\ncheck = \"99\"\nsection = \"CT\"\n"
        "[[score.points]]\npoints = 2\n",
        "sweeps", "sweeps.toml");
    ASSERT_TRUE(r.definition) << r.problem.message();
    const ContestRules rules(*r.definition, small_reference_data(), nullptr);
    class First final : public RandomSource {
        std::uint32_t random_below(std::uint32_t) override { return 0; }
    } first;
    ScoredContact c;
    c.utc = "2026-11-07 2104";
    c.logged_call = c.true_call = "W2XYZ";
    c.truth = rules.draw_station(first, "W2XYZ", "7");
    // The copy leaves the call out, in keeping with the judge's required fields.
    c.copy = "7 B 88 NNJ";
    CabrilloLog header;
    header.my_call = "K1ABC";
    // The header carries the call as an exchange value on purpose: the sent side must still show
    // K1ABC only once.
    header.my_exchange = {{"call", "K1ABC"}};
    header.created_by = "Dashwren 1.02";
    const std::string text = cabrillo_text(rules, header, {c});
    // The pattern includes the line breaks on both sides, so it matches a complete line and an
    // extra column anywhere would fail it.
    EXPECT_NE(text.find("\r\nQSO: 14025 CW 2026-11-07 2104 K1ABC 1 A 99 CT W2XYZ 7 B 88 NNJ\r\n"),
              std::string::npos)
        << text;
}

}  // namespace
