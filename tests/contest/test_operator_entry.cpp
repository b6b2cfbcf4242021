// The operator's keys: what the entry receives, what the window cancels, and the
// F2, F3 and F4 shortcuts.
#include <gtest/gtest.h>

#include "contest/fake_contest_view.h"
#include "contest/operator_entry.h"

namespace {

// Only the carriage return becomes 0, meaning the entry receives nothing. A line feed and a tab
// pass through unchanged, as does a typed "?".
TEST(EntryKeyPress, BlankAsksAndEnterIsDropped) {
    struct Case {
        char16_t typed, received;
    } cases[] = {{u' ', u'?'}, {u'\r', 0},     {u'K', u'K'}, {u'?', u'?'},
                 {u'5', u'5'}, {u'\n', u'\n'}, {u'/', u'/'}, {u'\t', u'\t'}};
    for (const auto& c : cases)
        EXPECT_EQ(entry_key_press(c.typed), c.received) << static_cast<int>(c.typed);
}

// Outside code practice the same two codes go through, and in practice other codes, -1 included,
// are left alone.
TEST(FormKeyDown, SpaceAndEnterCancelledOnlyInCodePractice) {
    struct Case {
        int code;
        bool practice, cancelled;
    } cases[] = {{32, true, true},  {13, true, true},   {32, false, false}, {13, false, false},
                 {65, true, false}, {113, true, false}, {-1, true, false}};
    for (const auto& c : cases)
        EXPECT_EQ(form_key_down_cancelled(c.code, c.practice), c.cancelled)
            << c.code << " " << c.practice;
}

// The view and the counter are declared before the entry because members are built in that order
// and the entry is given the view and a callback that uses both.
class Shortcuts : public ::testing::Test {
  protected:
    FakeContestView view;
    int tunes = 0;
    OperatorEntry entry{view, [this] {
                            ++tunes;
                            view.focus_count = 0;  // tuning focuses too; count F2's own
                        }};
};

// In code practice F2 does nothing at all, so both counts stay at the 1 left by the first press.
TEST_F(Shortcuts, F2TunesAndFocusesUnlessCodePractice) {
    entry.tune_shortcut();
    EXPECT_EQ(tunes, 1);
    EXPECT_EQ(view.focus_count, 1);
    view.practice_on = true;
    entry.tune_shortcut();
    EXPECT_EQ(tunes, 1);
    EXPECT_EQ(view.focus_count, 1);
}

TEST_F(Shortcuts, F3ClearsAndFocuses) {
    view.entry = u"K5Z";
    entry.clear_entry();
    EXPECT_EQ(view.entry, u"");
    EXPECT_EQ(view.focus_count, 1);
}

TEST_F(Shortcuts, F4AppendsAQueryWithoutMovingFocus) {
    struct Case {
        const char16_t *before, *after;
    } cases[] = {{u"", u"?"}, {u"K5Z", u"K5Z?"}, {u"?", u"??"}};
    for (const auto& c : cases) {
        view.entry = c.before;
        entry.query_station();
        EXPECT_EQ(view.entry, c.after);
    }
    // Checked after the loop, so it covers all three calls.
    EXPECT_EQ(view.focus_count, 0);
    EXPECT_EQ(tunes, 0);
}

}  // namespace
