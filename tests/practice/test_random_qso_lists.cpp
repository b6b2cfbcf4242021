// Every entry of the random QSO's pick lists, written out as the robot must send
// them: a wrong or missing blank in one entry would change what the operator hears.
#include <gtest/gtest.h>

#include <vector>

#include "practice/random_qso.h"

namespace {

// Gathers lists of different lengths into the one vector type a Case can hold. Only the views are
// copied, so the characters they point to must outlive the vector.
template <class List>
std::vector<std::u16string_view> as_vector(const List& list) {
    // The braces pick the range constructor because an iterator over the entries does not itself
    // convert to a view; if it did, the result would be a vector of just two elements.
    return {list.begin(), list.end()};
}

// Converts entry by entry, keeping order and repeats. gtest prints std::string between quotes, so
// a blank too many or too few at either end shows in the failure message.
std::vector<std::string> utf8(const std::vector<std::u16string_view>& list) {
    std::vector<std::string> out;
    for (std::u16string_view s : list) out.push_back(text_to_utf8(Text(s)));
    return out;
}

// Whole vectors are compared, so the count, the order and each blank matter. Entries are not
// tidied: "Dallas " and "Dallas" are two different towns here, "Cleveland" and the report " 599 "
// each stand twice, and "Jerry  " ends in two blanks.
TEST(RandomQsoLists, EveryEntry) {
    struct Case {
        // Serves only to tell in a failure message which list differs.
        const char* list;
        std::vector<std::u16string_view> have;
        std::vector<std::u16string_view> expected;
    } cases[] = {
        {"prefixes",
         as_vector(kQsoPrefixes),
         {u"W", u"WA", u"WB", u"K", u"KD", u"N", u"NM", u"AD", u"AI", u"WD"}},
        {"names",
         as_vector(kQsoNames),
         {u"Tavrin ", u"Chris ",   u"John ",   u"Joe ",       u"Gail ",   u"Francis Francis ",
          u"Anna ",   u"Don ",     u"Mike ",   u"Lou ",       u"Bart ",   u"Alex Alex ",
          u"Doc",     u"Bruce ",   u"Tom ",    u"Carl ",      u"Robert ", u"Nancy ",
          u"Jen ",    u"Gary ",    u"ROSS ",   u"Ross Ross ", u"Jim ",    u"Tony ",
          u"Erik ",   u"Clayton ", u"Jerry  ", u"Mary ",      u"Jeff "}},
        {"towns",
         as_vector(kQsoTowns),
         {u"Dallas ",     u"Houston ",     u"Boston ",   u"Palo Alto ",     u"San Diego ",
          u"Mineapolis ", u"Hot Springs ", u"Decator ",  u"Zion",           u"Xenia",
          u"Quellport",   u"Nathan ",      u"Grange",    u"Whatdayouknow ", u"Seattle ",
          u"Paris ",      u"Egypt ",       u"Damon ",    u"Jensen ",        u"El Dorado ",
          u"Reddington ", u"Scranton ",    u"LA Grange", u"Barton Barton ", u"Sunside Sunside ",
          u"Potter ",     u"Egland ",      u"Dayton ",   u"Cleveland",      u"AKRON",
          u"Dallas",      u"Cleveland"}},
        {"rigs",
         as_vector(kQsoRigs),
         {u" TS2000 ", u" ICOM 756 Pro ", u" QRP ", u" TS2000 with 100 watts to a dipole ",
          u" a YAESU to a vertical ", u" all HB  50 wt ", u" TS570 with 100 watts to a loop ant ",
          u" KW to a 4 el yagi ", u" IC7800 es 100 watts to a dipole ", u" 150 wts ",
          u" 5 watts to a dipole ", u" IC706MKIIG es 100 watts to a dipole ",
          u" an ICOM to a vertical ", u" TS-2000 es 100 watts to a G5RV ant ",
          u" 100 watts to a 3 el yagi ", u" HB 100 watts to a 3 el yagi ",
          u" 3 el yagi and 200 watts ", u" dipole up 40 ft and 100 watts ",
          u" TENTEC with 100 watts "}},
        {"reports",
         as_vector(kQsoReports),
         {u" 599 ", u" 599 599 ", u" RST 579 ", u" 579 579 ", u" 469 469 with QRM ",
          u" 469 469 with QRN ", u" 569 to 579 with QSB ", u" 589 ", u" 589 589 ",
          u" 449 449 lots of QRM ", u" 599 ", u" RST 599 599 ", u" 599 nice sigs "}},
        {"remarks",
         as_vector(kQsoRemarks),
         {u" WX is cloudy and temp is 57 ", u" WX is sunny and temp is 97 ",
          u" WX is very humid and clear temp is 87 ", u" hr WX is hot and humid  91 deg ",
          u" this is a special event station commemorating our county anniversary ",
          u" TNX for the signal report ", u" Thank you for the QSO ", u" hope to wrk u again ",
          u" hope to see u on the band agn ", u" It is raining and cool ",
          u" We had 5 inches of snow today ", u" This is the hotest day of the season ",
          u" This is the coldest day of the season ",
          u" It is starting to thunder and lightning and I need to QRT ",
          u" Can you give me a signal report? ", u" Band cdx are changing ",
          u" Today I heard several Europeans on the band ",
          u" Are you going to be in the contest this weekend? ",
          u" Sorry. My keyer is not working very well "}},
    };
    // EXPECT rather than ASSERT, so that one differing list does not hide the result for the lists
    // after it.
    for (const auto& c : cases) EXPECT_EQ(utf8(c.have), utf8(c.expected)) << c.list;
}

// The states in their order, each with the call-area digit it gives (-1: none).
TEST(RandomQsoLists, StatesAndTheirCallAreas) {
    // The text alone does not identify an entry: "MA " is third with -1 and again thirty-first
    // with 1, and "PA ", "WA " and "WI " likewise occur both without and with a digit. Entries are
    // therefore matched by position, and a new one must be put here at the same place as in the
    // list.
    const QsoState expected[] = {
        {u"TX ", -1},  {u"TX TX ", -1}, {u"MA ", -1}, {u"CA ", 6},   {u"CA CA ", -1},  {u"MN ", -1},
        {u"AR ", -1},  {u"GA ", -1},    {u"UT ", -1}, {u"OH ", 8},   {u"PA ", -1},     {u"FL ", -1},
        {u"IN ", -1},  {u"WY ", -1},    {u"WA ", -1}, {u"TX ", -1},  {u"VT ", -1},     {u"VA ", -1},
        {u"TN ", -1},  {u"MI ", -1},    {u"AL ", -1}, {u"HI ", -1},  {u"IL ", -1},     {u"WI ", -1},
        {u"Wis ", -1}, {u"KS ", -1},    {u"MD ", -1}, {u"ONT ", -1}, {u"OR  OR ", -1}, {u"OH ", 8},
        {u"MA ", 1},   {u"ME ", 1},     {u"NY ", 2},  {u"NJ ", 2},   {u"PA ", 3},      {u"NC ", 4},
        {u"SC ", 4},   {u"NM ", 5},     {u"ID ", 7},  {u"WA ", 7},   {u"WI ", 9},      {u"NB ", 0},
        {u"CO ", 0},
    };
    // Must stop the test on a mismatch: the loop runs to the size of kQsoStates, and a longer list
    // would index past the end of expected.
    ASSERT_EQ(kQsoStates.size(), std::size(expected));
    for (std::size_t i = 0; i < kQsoStates.size(); ++i) {
        // Text and digit are checked apart, so that a failure tells which of the two is wrong. The
        // message counts from 1: index 2 is reported as state 3.
        EXPECT_EQ(text_to_utf8(Text(kQsoStates[i].text)), text_to_utf8(Text(expected[i].text)))
            << "state " << i + 1;
        // 0 is a real call area, given by "NB " and "CO ", which is why an entry without one holds
        // -1 and not 0.
        EXPECT_EQ(kQsoStates[i].call_area, expected[i].call_area) << "state " << i + 1;
    }
}

}  // namespace
