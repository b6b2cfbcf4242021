// The worked example of the user's guide is a definition that loads, and its stations
// send what the guide says they send.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "contests/contest_fixtures.h"
#include "contests/definition_reader.h"

namespace {

std::string guide_example() {
    std::ifstream in(std::string(DW_SOURCE_DIR) + "/docs/users-guide.md");
    std::stringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    const std::size_t from = text.find("```toml\n");
    if (from == std::string::npos) return {};
    const std::size_t to = text.find("```", from + 8);
    return text.substr(from + 8, to - from - 8);
}

TEST(GuideExample, TheStateQsoPartyLoadsAndSendsItsExchanges) {
    const std::string example = guide_example();
    ASSERT_FALSE(example.empty());
    const DefinitionRead r = read_definition(example, "ohio-party", "ohio-party.toml");
    ASSERT_TRUE(r.definition) << r.problem.message();
    const ContestRules rules(*r.definition, small_reference_data(), nullptr);
    class First final : public RandomSource {
        std::uint32_t random_below(std::uint32_t) override { return 0; }
    } first;
    // Drawn 0 every time: the serial cut, the first county, the district's first state.
    EXPECT_EQ(rules.draw_station(first, "W8ABC", "007").sent, "TT7 ADAM");
    EXPECT_EQ(rules.draw_station(first, "K1ABC", "090").sent, "TNT CT");
    EXPECT_EQ(rules.draw_station(first, "DL1AA", "100").sent, "1TT DX");
    EXPECT_EQ(rules.operator_exchange({}, "12"), "T12 FRAN");
    EXPECT_EQ(rules.points_for("W8ABC", "K1ABC"), 2);
    EXPECT_EQ(rules.points_for("W8ABC", "DL1AA"), 1);
}

}  // namespace
