// The file that keeps the operator's own exchanges: what is read from each kind of
// line, and a write that keeps every line it does not own.
#include <gtest/gtest.h>

#include "contests/my_exchanges.h"

namespace {

TEST(MyExchanges, EachLineIsReadOrNamed) {
    struct Case {
        const char* text;
        const char* contest;  // what is kept after it; null for nothing
        const char* field;
        const char* value;
        bool problem;
    } cases[] = {
        {"cq-ww-dx.zone=14\n", "cq-ww-dx", "zone", "14", false},
        {"  naqp.name =  ANN  \n", "naqp", "name", "ANN", false},
        // A contest's file name may hold dots; the field is after the last one.
        {"my.party.county=ALAM\n", "my.party", "county", "ALAM", false},
        {"naqp.name=\n", "naqp", "name", "", false},
        {"# a comment\n\n", nullptr, nullptr, nullptr, false},
        {"naqp=ANN\n", nullptr, nullptr, nullptr, true},
        {".name=ANN\n", nullptr, nullptr, nullptr, true},
        {"naqp.=ANN\n", nullptr, nullptr, nullptr, true},
        {"naqp name=ANN\n", nullptr, nullptr, nullptr, true},
        {"naqp.name ANN\n", nullptr, nullptr, nullptr, true},
        {"naqp.name=A\x01N\n", nullptr, nullptr, nullptr, true},
        {"naqp.name=\x7fN\n", nullptr, nullptr, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const MyExchanges kept = parse_my_exchanges(c.text, &problems);
        EXPECT_EQ(problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_NE(problems[0].find("line 1"), std::string::npos) << problems[0];
        }
        if (!c.contest) {
            EXPECT_TRUE(kept.empty());
            continue;
        }
        ASSERT_EQ(kept.count(c.contest), 1u);
        ASSERT_EQ(kept.at(c.contest).count(c.field), 1u);
        EXPECT_EQ(kept.at(c.contest).at(c.field), c.value);
    }
}

TEST(MyExchanges, AWriteKeepsWhatItDoesNotOwnAndReadsBack) {
    const std::string before =
        "# my exchanges\n"
        "naqp.name=ANN\n"
        "this line is not understood\n"
        "naqp.name=OLD\n"
        "cq-ww-dx.zone=05\n";
    MyExchanges kept;
    kept["naqp"]["name"] = "BOB";
    kept["naqp"]["state"] = "OH";
    kept["cq-ww-dx"]["zone"] = "05";
    const std::string after = format_my_exchanges(kept, before);
    EXPECT_EQ(after,
              "# my exchanges\n"
              "naqp.name=BOB\n"
              "this line is not understood\n"
              "cq-ww-dx.zone=05\n"
              "naqp.state=OH\n");
    std::vector<std::string> problems;
    EXPECT_EQ(parse_my_exchanges(after, &problems), kept);
    ASSERT_EQ(problems.size(), 1u);  // the line not understood, still there for the user
    EXPECT_NE(problems[0].find("line 3"), std::string::npos);
    // From nothing: the values alone.
    EXPECT_EQ(format_my_exchanges(kept, ""), "cq-ww-dx.zone=05\nnaqp.name=BOB\nnaqp.state=OH\n");
}

}  // namespace
