// The call-sign pools and drawing a station's call from them: what the lists must
// hold for the exchanges to work (which calls hold a 5 or a 6, where a "/" stands,
// how often calls repeat), and what a draw does to a template.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "contest/call_pools.h"
#include "contest/draw_station_call.h"
#include "contest/simulator_state.h"
#include "fakes/fake_random.h"

namespace {

using Pool = std::span<const std::u16string_view>;

// The standard regex traits cover char and wchar_t but not char16_t, so calls are converted before
// matching as well as for failure messages.
std::string utf8(std::u16string_view s) {
    return text_to_utf8(s);
}

bool contains(std::u16string_view call, char16_t c) {
    return call.find(c) != std::u16string_view::npos;
}

// Prefix of one to three characters (at least one a letter), district digit, suffix
// of one to three letters.
bool plain_shape(std::u16string_view call) {
    // Static, so the pattern is compiled once for the thousands of calls checked. The suffix holds
    // letters only, so the digit matched between the groups is the call's last one: W5ABC splits
    // into W, 5, ABC.
    static const std::regex shape("([A-Z0-9]{1,3})[0-9][A-Z]{1,3}");
    std::smatch m;
    // The match object keeps iterators into this string, so it needs a name and must live until
    // the prefix has been read.
    const std::string s = utf8(call);
    if (!std::regex_match(s, m, shape)) return false;
    // The pattern alone would let a prefix of digits through: 599A matches with the prefix 59 and
    // is turned down here for having no letter.
    const std::string prefix = m[1].str();
    return std::any_of(prefix.begin(), prefix.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// The form of an entry, by what stands around its "/" characters.
std::string form_of(std::u16string_view call) {
    // Cuts the call at each slash, so there is one part more than there are slashes: K5ABC/R gives
    // K5ABC and R. The checks below run in order and the first that fits names the form.
    std::vector<std::string> parts;
    std::string s = utf8(call);
    std::size_t start = 0;
    for (std::size_t slash; (slash = s.find('/', start)) != std::string::npos; start = slash + 1)
        parts.push_back(s.substr(start, slash - start));
    // The rest after the last slash, or the whole call when there is none.
    parts.push_back(s.substr(start));
    // Says only that there is no slash; whether such a call has the usual shape is left to
    // plain_shape, which has a test of its own.
    if (parts.size() == 1) return "plain";
    if (parts.size() == 3 && parts[0].size() <= 3 && plain_shape(text_from_utf8(parts[1])) &&
        parts[2] == "P")
        return "area/call/P";
    if (parts.size() != 2) return "odd";
    const std::string& a = parts[0];
    const std::string& b = parts[1];
    if (b.size() == 1 && b[0] >= '0' && b[0] <= '9' && plain_shape(text_from_utf8(a)))
        return "digit";
    // These tails must be tried before the call/area check, whose two or three characters would
    // also accept MM and QRP.
    for (const char* tail : {"R", "P", "M", "MM", "QRP", "A"})
        if (b == tail && plain_shape(text_from_utf8(a))) return tail;
    // W1ABC/KH6 lands here: the left side is a full call and the right side is too short to be
    // one.
    if (plain_shape(text_from_utf8(a)) && (b.size() == 2 || b.size() == 3)) return "call/area";
    if (plain_shape(text_from_utf8(b)) && !a.empty() && a.size() <= 3) return "area/call";
    return "odd";
}

// Forms that do not occur get no key, so comparing the whole map with an expected one also fails
// on any "odd" entry.
std::map<std::string, int> forms_of(Pool pool) {
    std::map<std::string, int> forms;
    for (auto call : pool) ++forms[form_of(call)];
    return forms;
}

// The call district a station is heard from: where it signs "/digit", else its own.
char16_t district_of(std::u16string_view call) {
    // K4ABC/5 counts as district 5, not 4. Other forms use the last digit anywhere in the entry,
    // so K5ABC/R gives 5; the entry must hold a digit for the index to be valid.
    if (form_of(call) == "digit") return call.back();
    const std::string s = utf8(call);
    return static_cast<char16_t>(s[s.find_last_of("0123456789")]);
}

Text swap_5_and_6(std::u16string_view call) {
    Text swapped(call);
    // Each character is decided from its old value in a single pass. Replacing all 5s first and
    // all 6s afterwards would turn both into the same digit.
    for (char16_t& c : swapped) c = c == u'5' ? u'6' : c == u'6' ? u'5' : c;
    return swapped;
}

// Counts entries, not digits: a call with the digit twice adds one.
int count_if_contains(Pool pool, char16_t digit) {
    return static_cast<int>(
        std::count_if(pool.begin(), pool.end(), [&](auto c) { return contains(c, digit); }));
}

// Compares position by position over the half-open range from `from` up to `to`, which must lie
// within both pools.
int same_places(Pool a, Pool b, std::size_t from, std::size_t to) {
    int same = 0;
    for (std::size_t i = from; i < to; ++i) same += a[i] == b[i];
    return same;
}

struct PoolCase {
    const char* name;
    Pool pool;
    // `size` counts places in the list with repeats included, `distinct` the different calls among
    // them.
    std::size_t size, distinct;
    std::size_t min_length, max_length;
};

// The spans point at the pools themselves, so later tests recognise a row's pool by comparing
// data() instead of its name.
const PoolCase kPools[] = {
    {"calls_intl", calls_intl, 6000, 4570, 3, 11},
    {"calls_5", calls_5, 30, 28, 4, 8},
    {"calls_6", calls_6, 30, 28, 4, 8},
    {"calls_tx", calls_tx, 60, 58, 4, 8},
    {"calls_ca", calls_ca, 60, 58, 4, 8},
};

TEST(CallPools, SizesDistinctCallsAndCharacters) {
    for (const auto& c : kPools) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.pool.size(), c.size);
        // The set compares the characters the views refer to, not their addresses, so a call
        // stored twice counts once.
        EXPECT_EQ(std::set<std::u16string_view>(c.pool.begin(), c.pool.end()).size(), c.distinct);
        for (auto call : c.pool) {
            EXPECT_GE(call.size(), c.min_length) << utf8(call);
            EXPECT_LE(call.size(), c.max_length) << utf8(call);
            for (char16_t ch : call)
                EXPECT_TRUE((ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9') || ch == u'/')
                    << utf8(call);
            // With no slash at either end, form_of gets no empty first or last part.
            EXPECT_NE(call.front(), u'/') << utf8(call);
            EXPECT_NE(call.back(), u'/') << utf8(call);
        }
    }
}

TEST(CallPools, RepeatedCalls) {
    struct Case {
        const char* name;
        Pool pool;
        int repeated_values, most_times;
    } cases[] = {
        {"calls_intl", calls_intl, 865, 12},
        {"calls_5", calls_5, 2, 2},
        {"calls_6", calls_6, 2, 2},
    };
    for (const auto& c : cases) {
        std::map<std::u16string_view, int> times;
        for (auto call : c.pool) ++times[call];
        int repeated = 0, most = 0;
        for (const auto& [call, n] : times) {
            // Counts calls that occur more than once, not the surplus places. For calls_5, 28
            // distinct calls of which 2 stand twice fill the 30 places.
            repeated += n > 1;
            most = std::max(most, n);
        }
        EXPECT_EQ(repeated, c.repeated_values) << c.name;
        EXPECT_EQ(most, c.most_times) << c.name;
    }
}

TEST(CallPools, InternationalLengths) {
    // The counts add up to the pool's 6000. The 13 calls of three characters are too short to have
    // their tail redrawn and are used as stored.
    const std::map<std::size_t, int> expected = {{3, 13}, {4, 1278}, {5, 2712}, {6, 1873}, {7, 39},
                                                 {8, 50}, {9, 21},   {10, 12},  {11, 2}};
    std::map<std::size_t, int> lengths;
    for (auto call : calls_intl) ++lengths[call.size()];
    EXPECT_EQ(lengths, expected);
}

TEST(CallPools, FormsOfTheEntries) {
    using Forms = std::map<std::string, int>;
    // Each row's counts add up to the size of its pool, 25 + 3 + 2 = 30 for calls_5, so an entry
    // that changes form shows up in two places.
    struct Case {
        const char* name;
        Pool pool;
        Forms forms;
    } cases[] = {
        {"calls_intl", calls_intl,
         Forms{{"plain", 5866},
               {"digit", 40},
               {"P", 22},
               {"M", 6},
               {"MM", 4},
               {"QRP", 5},
               {"A", 2},
               {"call/area", 12},
               {"area/call", 39},
               {"area/call/P", 4}}},
        {"calls_5", calls_5, Forms{{"plain", 25}, {"digit", 3}, {"R", 2}}},
        {"calls_6", calls_6, Forms{{"plain", 25}, {"digit", 3}, {"R", 2}}},
        {"calls_tx", calls_tx, Forms{{"plain", 53}, {"digit", 6}, {"R", 1}}},
        {"calls_ca", calls_ca, Forms{{"plain", 52}, {"digit", 6}, {"R", 2}}},
    };
    for (const auto& c : cases) EXPECT_EQ(forms_of(c.pool), c.forms) << c.name;
}

TEST(CallPools, WhereTheStationsSignDistrictDigits) {
    struct Case {
        const char* name;
        Pool pool;
        // A multiset, because the same digit is signed by several stations and their order in the
        // pool does not matter.
        std::multiset<char16_t> signed_digits;
    } cases[] = {
        {"calls_5", calls_5, {u'5', u'5', u'5'}},
        {"calls_6", calls_6, {u'6', u'6', u'6'}},
        {"calls_tx", calls_tx, {u'5', u'5', u'5', u'5', u'9', u'3'}},
        {"calls_ca", calls_ca, {u'6', u'6', u'6', u'6', u'6', u'9'}},
    };
    for (const auto& c : cases) {
        std::multiset<char16_t> digits;
        for (auto call : c.pool)
            if (form_of(call) == "digit") {
                digits.insert(call.back());
                // Away from home: the call's own district is another one.
                const std::string home = utf8(call.substr(0, call.size() - 2));
                // `home` is the entry without its last two characters, the slash and the digit, so
                // its last digit is the district in the call proper.
                EXPECT_NE(home[home.find_last_of("0123456789")], call.back()) << utf8(call);
            }
        EXPECT_EQ(digits, c.signed_digits) << c.name;
    }
}

TEST(CallPools, PlainCallsArePrefixDistrictAndSuffix) {
    for (const auto& c : kPools) {
        std::vector<std::string> odd;
        for (auto call : c.pool)
            if (form_of(call) == "plain" && !plain_shape(call)) odd.push_back(utf8(call));
        // Only the international pool may hold exceptions; for the others the first offender is
        // printed and the strict checks below are skipped.
        if (c.pool.data() != calls_intl.data()) {
            EXPECT_TRUE(odd.empty()) << c.name << ": " << (odd.empty() ? "" : odd.front());
            continue;
        }
        // Two special calls: one with a four-letter suffix, one with three digits in a row.
        ASSERT_EQ(odd.size(), 2u);
        // Puts the call with the four-letter suffix first, so odd[0] and odd[1] can be checked by
        // role wherever the two stand in the pool. The comparison is true only when the left call
        // has such a suffix and the right one has not.
        std::sort(odd.begin(), odd.end(), [](const std::string& a, const std::string& b) {
            return std::regex_search(a, std::regex("[A-Z]{4}$")) >
                   std::regex_search(b, std::regex("[A-Z]{4}$"));
        });
        EXPECT_TRUE(std::regex_match(odd[0], std::regex("[A-Z0-9]{1,3}[0-9][A-Z]{4}"))) << odd[0];
        EXPECT_TRUE(std::regex_search(odd[1], std::regex("[0-9]{3}"))) << odd[1];
    }
    // Nowhere else do three digits stand in a row.
    const std::regex digits("[0-9]{3}");
    // Counts over entries of all forms, so the one hit is the special call found above. Searching
    // a temporary string is allowed here because no match object is left pointing into it.
    int three_digits = 0;
    for (auto call : calls_intl) three_digits += std::regex_search(utf8(call), digits);
    EXPECT_EQ(three_digits, 1);
}

TEST(CallPools, FifthAndSixthDistricts) {
    for (auto call : calls_5) EXPECT_TRUE(contains(call, u'5')) << utf8(call);
    for (auto call : calls_6) EXPECT_TRUE(contains(call, u'6')) << utf8(call);
    // The two pools mirror each other place for place: exchanging 5 and 6 in a call gives its
    // counterpart at the same index, for 29 of the 30.
    int swapped = 0;
    for (std::size_t i = 0; i < calls_5.size(); ++i)
        swapped += swap_5_and_6(calls_5[i]) == calls_6[i];
    EXPECT_EQ(swapped, 29);
}

TEST(CallPools, UsaPoolsPlaceForPlace) {
    const Pool tx = calls_tx, ca = calls_ca;
    for (std::size_t i = 0; i < 30; ++i) EXPECT_TRUE(contains(tx[i], u'5')) << utf8(tx[i]);
    EXPECT_EQ(same_places(tx, calls_5, 0, 30), 26);
    // The first 30 all hold a 5, so only 3 of the second half do. These 33 of 60 are also what the
    // share in RealDrawsFromTheUsaPools rests on.
    EXPECT_EQ(count_if_contains(tx, u'5'), 33);

    // The first half is calls_6 unchanged, and every call there holds a 6, so 2 of the 32 counted
    // below come from the second half.
    EXPECT_EQ(same_places(ca, calls_6, 0, 30), 30);
    EXPECT_EQ(same_places(ca, tx, 30, 60), 22);
    EXPECT_EQ(count_if_contains(ca, u'6'), 32);
}

TEST(CallPools, SecondHalvesOfTheUsaPoolsComeFromEveryDistrict) {
    for (Pool pool : {Pool(calls_tx), Pool(calls_ca)}) {
        std::set<char16_t> districts;
        for (std::size_t i = 30; i < 60; ++i) districts.insert(district_of(pool[i]));
        // district_of yields a digit, so ten different values means that 0 to 9 all occur.
        EXPECT_EQ(districts.size(), 10u) << utf8(pool[30]);
    }
}

TEST(CallPools, AboutAQuarterOfTheWorldIsNorthAmerican) {
    // US, Canada, Mexico, Central America and the Caribbean, by the home call's prefix.
    const std::regex north_american(
        "([KNW][A-Z]?|A[A-K]|V[EAOY]|XE|KP|KL|CO|CM|HI|TI|YN|HP|VP|6Y|8P|C6|TG|HR|FM)[0-9].*");
    int heard = 0;
    for (auto call : calls_intl) {
        // Only calls without a slash are counted. KH needs its own exclusion because the pattern's
        // K with an optional second letter would take it in.
        const std::string s = utf8(call);
        if (form_of(call) == "plain" && s.rfind("KH", 0) != 0 &&
            std::regex_match(s, north_american))
            ++heard;
    }
    // The bounds are 1200 and 1800 calls, both exclusive.
    EXPECT_GT(heard, 6000 * 20 / 100);
    EXPECT_LT(heard, 6000 * 30 / 100);
    // The rest of the world is heard too: European, Japanese and Southern calls.
    for (const char* p : {"DL", "JA", "LU", "VK", "ZS", "UA"})
        EXPECT_TRUE(std::any_of(calls_intl.begin(), calls_intl.end(), [&](auto c) {
            // rfind with position 0 can match only at the start, so this asks whether the call
            // begins with the prefix.
            return utf8(c).rfind(p, 0) == 0;
        })) << p;
}

// ---------------------------------------------------------------------------
// Drawing

TEST(CallTail, LastThreeLettersAreDrawnAfresh) {
    // A draw of 0 stands for A and 25 for Z, and the draws are spent from the last character
    // backwards. W5ABC with 25, 0, 1 turns C into Z, B into A and A into B. A character that is
    // not a letter uses no draw, so DL1A spends its two on A and L.
    struct Case {
        const char16_t* call;
        std::vector<std::uint32_t> draws;
        const char16_t* drawn;
        std::size_t letters_drawn;
    } cases[] = {
        {u"W5ABC", {25, 0, 1}, u"W5BAZ", 3},  // last position first
        {u"KA5XYZ", {2, 2, 2}, u"KA5CCC", 3},
        {u"K5AB", {3, 4}, u"K5ED", 2},             // the digit stays
        {u"DL1A", {2, 3}, u"DD1C", 2},             // one-letter suffix: the prefix letter too
        {u"SN100X", {7}, u"SN100H", 1},            // digits stay
        {u"F/DL1ABC", {0, 1, 2}, u"F/DL1CBA", 3},  // area before the call
        {u"EA8/DL1AB", {0, 1}, u"EA8/DL1BA", 2},
        {u"OZ/DL1ABC/P", {0, 1}, u"OZ/DL1ABB/A", 2},  // the final P is a letter too
        {u"K5A", {}, u"K5A", 0},                      // three characters: as stored
        {u"K5ABC/R", {}, u"K5ABC/R", 0},              // "/" among the last four
        {u"K4ABC/5", {}, u"K4ABC/5", 0},
        {u"G4ABC/QRP", {}, u"G4ABC/QRP", 0},  // "/" exactly three before the end
        {u"W1AB/QRP", {}, u"W1AB/QRP", 0},
        {u"W1ABC/KH6", {}, u"W1ABC/KH6", 0},
        {u"DL1AB/MM", {}, u"DL1AB/MM", 0},
        {u"k5abc", {}, u"k5abc", 0},  // only upper-case letters are replaced
        {u"", {}, u"", 0},
        {u"AB", {}, u"AB", 0},
    };
    for (const auto& c : cases) {
        FakeRandom random;
        for (std::uint32_t d : c.draws) random.script({d});
        EXPECT_EQ(randomise_call_tail(random, c.call), c.drawn) << utf8(c.call);
        // Checks two things at once: one draw for each letter replaced, and each asked for from 26
        // values.
        EXPECT_EQ(random.asked(), std::vector<std::uint32_t>(c.letters_drawn, 26u)) << utf8(c.call);
        EXPECT_TRUE(random.used_up()) << utf8(c.call);
    }
}

TEST(DrawStationCall, PoolByChoiceAndContestType) {
    // The contest type matters only for the USA choice, where kTxCountyState selects calls_tx and
    // every other type listed selects calls_ca.
    struct Case {
        int pool_choice, contest_type;
        Pool pool;
    } cases[] = {
        {kPoolIntern, kRstSerial, calls_intl}, {kPoolIntern, kTxCountyState, calls_intl},
        {kPool5, kTxCounty, calls_5},          {kPool5, kRstSerial, calls_5},
        {kPool6, kCaCounty, calls_6},          {kPoolUsa, kTxCountyState, calls_tx},
        {kPoolUsa, kCaCountyState, calls_ca},  {kPoolUsa, kRstSerial, calls_ca},
        {kPoolUsa, kTxCounty, calls_ca},       {kPoolUsa, kCaCounty, calls_ca},
        {-1, kRstSerial, calls_intl},  // no item selected
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call_pool(c.pool_choice, c.contest_type).data(), c.pool.data())
            << c.pool_choice << " " << c.contest_type;
        // The last entry, with letters A: the first draw picks from the whole pool.
        const std::uint32_t last = static_cast<std::uint32_t>(c.pool.size() - 1);
        FakeRandom random({last});
        const Text call = draw_station_call(random, c.pool_choice, c.contest_type, u"");
        ASSERT_FALSE(random.asked().empty());
        EXPECT_EQ(random.asked().front(), c.pool.size());
        // A fake with nothing scripted answers 0, the same letters the draw above got once its
        // single scripted value was spent.
        FakeRandom zeros;
        EXPECT_EQ(call, randomise_call_tail(zeros, c.pool.back()));
    }
}

// Every entry of every pool, drawn: the call keeps its length, its digits and its
// "/" in place, and at most its last three letters change.
TEST(DrawStationCall, EveryTemplateKeepsItsShape) {
    for (const auto& c : kPools) {
        // Works back from the pool to arguments that select it. Both USA pools share one choice
        // and are told apart by the contest type on the next statement.
        const int choice = c.pool.data() == calls_intl.data() ? kPoolIntern
                           : c.pool.data() == calls_5.data()  ? kPool5
                           : c.pool.data() == calls_6.data()  ? kPool6
                                                              : kPoolUsa;
        const int type = c.pool.data() == calls_tx.data() ? kTxCountyState : kCaCountyState;
        for (std::uint32_t i = 0; i < c.pool.size(); ++i) {
            const std::u16string_view entry = c.pool[i];
            // The entry's index, then Z for up to three letters. Entries with fewer letters in the
            // tail leave draws over, so used_up() is not checked here.
            FakeRandom random({i, 25, 25, 25});
            const Text call = draw_station_call(random, choice, type, u"");
            ASSERT_EQ(call.size(), entry.size()) << utf8(entry);
            // The first slash decides. In K5ABC/R it is at 5, and 5 + 4 reaches the length 7, so
            // the call is kept. In OZ/DL1ABC/P it is at 2, and 2 + 4 falls short of 11, so the
            // tail is redrawn despite the later slash. The npos check must come first, since npos
            // + 4 would wrap round to 3.
            const std::size_t slash = entry.find(u'/');
            const bool kept =
                entry.size() < 4 || (slash != entry.npos && slash + 4 >= entry.size());
            for (std::size_t k = 0; k < entry.size(); ++k) {
                const bool tail_letter =
                    !kept && k + 3 >= entry.size() && entry[k] >= u'A' && entry[k] <= u'Z';
                EXPECT_EQ(call[k], tail_letter ? u'Z' : entry[k]) << utf8(entry) << " " << k;
            }
            // Asked only of the single-district pools; the USA pools hold calls without the digit.
            if (choice == kPool6) {
                EXPECT_TRUE(contains(call, u'6')) << utf8(call);
            }
            if (choice == kPool5) {
                EXPECT_TRUE(contains(call, u'5')) << utf8(call);
            }
        }
    }
}

TEST(DrawStationCall, NeverTheOperatorsOwnCall) {
    // A template used as stored that equals the operator's call, typed in lower case.
    std::vector<std::uint32_t> rovers;
    // Calls ending in /R are used as stored, so one draw settles each of them and the outcome can
    // be scripted by index alone.
    for (std::uint32_t i = 0; i < calls_6.size(); ++i)
        if (calls_6[i].ends_with(u"/R")) rovers.push_back(i);
    ASSERT_GE(rovers.size(), 2u);
    Text lower(calls_6[rovers[0]]);
    for (char16_t& ch : lower) ch = ch >= u'A' && ch <= u'Z' ? ch + 32 : ch;

    FakeRandom random({rovers[0], rovers[1]});
    EXPECT_EQ(draw_station_call(random, kPool6, kCaCounty, lower), Text(calls_6[rovers[1]]));
    // Two picks from the 30 places and no letter draws: the first call was rejected although it
    // differs in case, and the second was taken.
    EXPECT_EQ(random.asked(), (std::vector<std::uint32_t>{30, 30}));

    // A randomised call that comes out equal: a fresh template and fresh letters.
    const auto three_letters = std::find_if(calls_5.begin(), calls_5.end(), [](auto c) {
        // A three-letter suffix makes all of the last three characters letters, so each attempt
        // uses exactly three letter draws.
        return form_of(c) == "plain" && std::regex_search(utf8(c), std::regex("[0-9][A-Z]{3}$"));
    });
    ASSERT_NE(three_letters, calls_5.end());
    const auto index = static_cast<std::uint32_t>(three_letters - calls_5.begin());
    // These draws give the suffix DCB, which becomes the operator's call; 4, 5, 6 in the second
    // attempt give GFE.
    FakeRandom first({1, 2, 3});
    const Text equal = randomise_call_tail(first, *three_letters);
    FakeRandom again({index, 1, 2, 3, index, 4, 5, 6});
    const Text drawn = draw_station_call(again, kPool5, kTxCounty, equal);
    EXPECT_NE(drawn, equal);
    EXPECT_TRUE(again.used_up());
    // Two attempts of one pick and three letters each, so the template is picked again and not
    // just the letters.
    EXPECT_EQ(again.asked().size(), 8u);
    FakeRandom second({4, 5, 6});
    EXPECT_EQ(drawn, randomise_call_tail(second, *three_letters));
}

TEST(DrawStationCall, AFailedGeneratorStillGivesAnotherCall) {
    // A generator that has failed answers 0 to every draw: the same template with the
    // same letters would come out for ever if it is the operator's call.
    for (const auto& c : kPools) {
        // Shared by both draws below and never scripted, so every answer is 0. A retry that relied
        // on fresh draws alone would not return.
        FakeRandom zeros;
        const int choice = c.pool.data() == calls_intl.data() ? kPoolIntern
                           : c.pool.data() == calls_5.data()  ? kPool5
                           : c.pool.data() == calls_6.data()  ? kPool6
                                                              : kPoolUsa;
        const int type = c.pool.data() == calls_tx.data() ? kTxCountyState : kRstSerial;
        // The pool's first entry with its replaceable letters turned into A, which the second draw
        // would produce again.
        const Text mine = draw_station_call(zeros, choice, type, u"");
        const Text drawn = draw_station_call(zeros, choice, type, mine);
        EXPECT_FALSE(same_text_ignoring_case(drawn, mine)) << c.name;
        // The way out of the repeats is an entry just as it stands in the pool, without redrawn
        // letters.
        EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), drawn), c.pool.end()) << c.name;
    }
}

TEST(DrawStationCall, RealDrawsFromTheUsaPools) {
    // With the program's own generator: the in-Texas pool holds a 5 in 33 of 60 places,
    // so about 55 % of its stations are Texans; never a lower-case or foreign character.
    ClockSeededRandom random;
    int with_5 = 0;
    const int draws = 6000;
    for (int i = 0; i < draws; ++i) {
        const Text call = draw_station_call(random, kPoolUsa, kTxCountyState, u"W5XYZ");
        // Redrawing replaces letters and leaves digits alone, so the share of calls with a 5 is
        // that of the templates.
        with_5 += contains(call, u'5');
        ASSERT_NE(call, u"W5XYZ");
    }
    // About 3300 of the 6000 are expected, with a standard deviation near 39 for even draws. The
    // limits of 3000 and 3600 are more than seven deviations away, so chance alone hardly ever
    // fails this.
    EXPECT_GT(with_5, draws * 50 / 100);
    EXPECT_LT(with_5, draws * 60 / 100);
}

}  // namespace
