/*
 * Feeds contest definitions written as TOML text to read_definition, and place names to
 * parse_place, and checks what comes back. A complete text must give a definition with its parts
 * filled in; a faulty one must give none, but a problem with a line and a reason. Many of the
 * texts are a short valid head with a few lines added, so the expected line numbers are counted
 * from its seven lines, and a line added to the head shifts them.
 */
#include <gtest/gtest.h>

#include "contests/definition_reader.h"

namespace {

// The smallest definition there is: one field sent, and the operator sends it too.
const std::string kHead =
    "title = \"Test\"\n"          // 1
    "exchange = [\"nr\"]\n"       // 2
    "[operator]\n"                // 3
    "exchange = [\"nr\"]\n"       // 4
    "[fields.nr]\n"               // 5
    "kind = \"serial\"\n"         // 6
    "source = \"serial\"\n";      // 7

TEST(DefinitionReader, ReadsEveryPart) {
    const DefinitionRead r = read_definition(
        kHead +
            "[fields.loc]\nkind = \"state\"\nsource = \"district\"\nfit_share = 0.8\noutside = \"prefix\"\n"
            "[fields.rst]\nkind = \"report\"\nsource = \"fixed\"\nvalue = 599\ncut = \"N\"\n"
            "[[forms]]\nfrom = \"district:5\"\nshare = 0.5\nexchange = [\"rst\", \"loc\"]\n"
            "[judge]\nrequired = [\"loc\"]\norder = \"sent\"\n"
            "[calls]\nsource = \"scp\"\nwhere = \"w_ve\"\n"
            "[score]\nmultipliers = [\"loc\", \"prefix\", {field = \"nr\", bucket = 100}]\n"
            "[[score.points]]\nwhen = [\"same_continent\", \"me_na\"]\npoints = 2\n",
        "test", "test.toml");
    ASSERT_TRUE(r.definition) << r.problem.message();
    const ContestDefinition& d = *r.definition;
    EXPECT_EQ(d.id, "test");
    // The text has no period_minutes, so 60 is what the reader fills in by itself.
    EXPECT_EQ(d.period_minutes, 60);
    ASSERT_EQ(d.fields.size(), 3u);
    const FieldSpec* rst = d.field("rst");
    ASSERT_NE(rst, nullptr);
    // The text gives value as the bare integer 599; it is kept as a string, in a list of one.
    EXPECT_EQ(rst->values, std::vector<std::string>{"599"});
    EXPECT_EQ(rst->cut, "N");
    ASSERT_EQ(d.forms.size(), 1u);
    EXPECT_EQ(d.forms[0].from.kind, Place::kDistrict);
    EXPECT_EQ(d.forms[0].from.district, 5);
    // The line is that of the [[forms]] header: 7 lines of head, 5 for loc and 5 for rst put it at
    // 18.
    EXPECT_EQ(d.forms[0].line, 18u);
    EXPECT_FALSE(d.any_order);
    EXPECT_EQ(d.calls.kind, CallSource::kScp);
    ASSERT_EQ(d.multipliers.size(), 3u);
    EXPECT_EQ(d.multipliers[2].bucket, 100);
    ASSERT_EQ(d.points.size(), 1u);
    EXPECT_EQ(d.points[0].when.size(), 2u);
    EXPECT_TRUE(d.needs_country_file);
    EXPECT_TRUE(d.needs_scp);
}

struct Broken {
    std::string text;
    std::size_t line;
    const char* reason;  // a part of the reason
};

TEST(DefinitionReader, EachFaultIsNamedWithItsLine) {
    const Broken cases[] = {
        {"title = \"x\n", 1, "not TOML"},
        {"exchange = [\"nr\"]\n", 1, "no title"},
        {kHead + "colour = 3\n", 8, "unknown key \"colour\""},
        {kHead + "[fields.x]\nkind = \"zone\"\nsource = \"fixed\"\n", 9, "unknown field kind \"zone\""},
        {kHead + "[fields.x]\nkind = \"name\"\n", 8, "has no source"},
        {kHead + "[fields.x]\nsource = \"list\"\n", 8, "has no kind"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"list\"\n", 8, "give values or list_file"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"list\"\nvalues = []\n", 11, "values is empty"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"list\"\nlist_file = \"../etc/passwd\"\n", 11,
         "bare name"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"list\"\nvalues = [\"bob\"]\n", 11,
         "only capitals"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"serial\"\n", 10, "cannot come from source"},
        {kHead + "[fields.x]\nkind = \"park\"\nsource = \"range\"\nlow = 5\nhigh = 1\n", 12,
         "high must not be below low"},
        {kHead + "[fields.x]\nkind = \"name\"\nsource = \"history\"\ncolumn = \"NAME\"\n", 11,
         "no call_history"},
        {kHead + "[fields.x]\nkind = \"serial\"\nsource = \"serial\"\ncut = \"TX\"\n", 11, "cut may hold"},
        {kHead + "[fields.x]\nkind = \"state\"\nsource = \"district\"\nfit_share = 2\n", 11, "share"},
        {kHead + "[[forms]]\nfrom = \"mars\"\nexchange = [\"nr\"]\n", 9, "is no place"},
        {kHead + "[[forms]]\nexchange = [\"zone\"]\n", 9, "names \"zone\", which is no field"},
        {kHead + "[judge]\norder = \"random\"\n", 9, "order is"},
        {kHead + "[score]\nmultipliers = [\"zone\"]\n", 9, "a multiplier names \"zone\""},
        {kHead + "[[score.points]]\nwhen = \"sunny\"\npoints = 1\n", 9, "unknown condition"},
        {kHead + "[[score.points]]\nwhen = \"any\"\n", 8, "needs points"},
        {"period_minutes = 0\n" + kHead, 1, "period_minutes must be from 1"},
        {kHead + "[calls]\nsource = \"history\"\n", 9, "no call_history"},
        {"title = \"x\"\nexchange = [\"nr\"]\n[fields.nr]\nkind = \"serial\"\nsource = \"serial\"\n", 1,
         "no [operator]"},
        {"title = \"x\"\n[operator]\nexchange = [\"nr\"]\n", 1, "no [fields.NAME]"},
        {kHead + "[operator.extra]\n", 8, "not in the operator's exchange"},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.text);
        const DefinitionRead r = read_definition(c.text, "x", "x.toml");
        // A fault must leave no definition at all. This ASSERT ends the whole test, so the cases
        // after it are not tried.
        ASSERT_FALSE(r.definition);
        EXPECT_EQ(r.problem.line, c.line) << r.problem.reason;
        EXPECT_NE(r.problem.reason.find(c.reason), std::string::npos) << r.problem.reason;
        // rfind from position 0 can match only at the start, so the message must open with the
        // file name and a colon.
        EXPECT_EQ(r.problem.message().rfind("x.toml:", 0), 0u) << r.problem.message();
    }
}

TEST(DefinitionReader, PlacesAreReadOrRefused) {
    // One Place serves all the accepted texts, so each check of it has to come right after its own
    // parse_place call.
    Place p;
    EXPECT_TRUE(parse_place("history:exch1", p));
    EXPECT_EQ(p.kind, Place::kInHistory);
    EXPECT_EQ(p.column, "EXCH1");
    EXPECT_TRUE(parse_place("district:0", p));
    EXPECT_EQ(p.district, 0);
    // A district is a single digit: 0 is taken above, 10 is refused, and so is a prefix with
    // nothing after it.
    for (const char* bad : {"district:", "district:10", "history:", "W/VE", ""})
        EXPECT_FALSE(parse_place(bad, p)) << bad;
}

}  // namespace
