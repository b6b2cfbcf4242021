// Koch lessons: the order, the sets, the groups and the 90 % rule.
#include <gtest/gtest.h>

#include <set>

#include "drills/koch.h"
#include "fakes/fake_random.h"
#include "keyer/morse_table.h"

TEST(KochOrder, FortyOneKeyableCharactersEachOnce) {
    EXPECT_EQ(koch_order.size(), 41u);
    EXPECT_EQ(std::set<char16_t>(koch_order.begin(), koch_order.end()).size(), 41u);
    for (char16_t ch : koch_order) {
        ASSERT_TRUE(morse::in_table(ch)) << static_cast<int>(ch);
        EXPECT_FALSE(morse::morse_code(ch).empty()) << static_cast<int>(ch);
    }
    EXPECT_EQ(last_koch_lesson, 40);
}

TEST(KochOrder, LessonSets) {
    const struct {
        int lesson;
        std::u16string_view set;
    } cases[] = {
        {1, u"KM"},       {2, u"KMU"}, {8, u"KMURESNAP"}, {16, u"KMURESNAPTLWI.JZ="},
        {40, koch_order}, {0, u"KM"},  // below the first: the first
        {-5, u"KM"},                   //
        {41, koch_order},              // past the last: the last
    };
    for (const auto& c : cases) EXPECT_EQ(koch_characters(c.lesson), c.set) << c.lesson;
}

TEST(KochGroups, FiveCharactersOfTheLessonBetweenSingleSpaces) {
    EXPECT_EQ(koch_group_count(5, 12), 60);
    EXPECT_EQ(koch_group_count(0, 12), 1);
    WeaknessModel weights;  // nothing learned: every character alike
    // Two characters at 2,500 units each: draws below 2,500 give K, the rest M.
    FakeRandom random{0, 2500, 4999, 2499, 2500, 1, 2, 3, 4, 4000};
    EXPECT_EQ(koch_groups(random, weights, u"KM", 2), u"KMMKM KKKKM");
    EXPECT_EQ(random.asked(), std::vector<std::uint32_t>(10, 5000));

    ClockSeededRandom seeded;
    seeded.seed(3);
    const Text text = koch_groups(seeded, weights, koch_characters(5), 40);
    ASSERT_EQ(text.size(), 40u * 6 - 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i % 6 == 5)
            EXPECT_EQ(text[i], u' ');
        else
            EXPECT_NE(koch_characters(5).find(text[i]), std::u16string_view::npos) << i;
    }
}

TEST(KochCopy, ScoredByAlignmentWithoutBlanks) {
    const struct {
        const char16_t* typed;
        const char16_t* sent;
        CopyScore score;
        int percent;
    } cases[] = {
        {u"KMUKM MMKUU", u"KMUKM MMKUU", {10, 10, 0}, 100},
        {u"kmukmmmkuu", u"KMUKM MMKUU", {10, 10, 0}, 100},   // blanks and case do not count
        {u"KMUKM MMKU", u"KMUKM MMKUU", {10, 9, 0}, 90},     // one left out
        {u"KMUKM MMKUM", u"KMUKM MMKUU", {10, 9, 0}, 90},    // one misread
        {u"KMUKM MMMKUU", u"KMUKM MMKUU", {10, 10, 1}, 90},  // one added: 10 of 11
        {u"KMU", u"KMUKM MMKUU", {10, 3, 0}, 30},            // the rest missed
        {u"", u"KMUKM", {5, 0, 0}, 0},
        {u"KM", u"", {0, 0, 2}, 0},
        {u"", u"", {0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(text_to_utf8(c.typed));
        const CopyScore s = score_copy(c.typed, c.sent);
        EXPECT_EQ(s, c.score);
        EXPECT_EQ(s.percent(), c.percent);
    }
}

TEST(KochCopy, NinetyPercentOpensTheNextLesson) {
    const Text sent = u"KMURE SKMUR EKMUR ESKMU";  // 20 characters
    const struct {
        int lesson;
        const char16_t* typed;
        int next;
    } cases[] = {
        {4, u"KMURE SKMUR EKMUR ESKMU", 5},   {4, u"KMURE SKMUR EKMUR ESK", 5},  // 18 of 20: 90 %
        {4, u"KMURE SKMUR EKMUR ES", 4},                                         // 17 of 20: 85 %
        {4, u"KMXRE SKMUR EKMUR ESKMX", 5},    // two misread: 90 %
        {40, u"KMURE SKMUR EKMUR ESKMU", 40},  // the last lesson stays the last
    };
    for (const auto& c : cases)
        EXPECT_EQ(lesson_after(c.lesson, score_copy(c.typed, sent)), c.next)
            << text_to_utf8(c.typed);
}
