#pragma once
// A Koch copy checked character by character: what was sent beside what was typed,
// each error marked, and a tally for each character of the lesson. The copy is
// aligned with the text sent as the score is (blanks left out of both), so the marks
// and the percentage always tell the same story.
#include <string_view>
#include <vector>

#include "drills/koch.h"
#include "keyer/text.h"

enum class CopyMark {
    kRight,
    kMissed,  // sent, nothing typed for it
    kWrong,   // sent, another character typed in its place
    kExtra,   // typed where nothing was sent
};

struct CopyCell {
    char16_t sent = 0;   // 0 for an extra character
    char16_t typed = 0;  // 0 for a missed one; letters in capitals
    CopyMark mark = CopyMark::kRight;
    // The sent character ends one of the text's groups: a place for a blank.
    bool group_end = false;
    bool operator==(const CopyCell&) const = default;
};

// One character's count over the lesson: the times it was sent and what became of
// them, and the times it was typed where nothing was sent.
struct CharTally {
    char16_t ch = 0;
    int sent = 0;
    int right = 0;
    int missed = 0;
    int wrong = 0;
    int extra = 0;
    int errors() const { return missed + wrong + extra; }
    bool operator==(const CharTally&) const = default;
};

struct CopyCheck {
    std::vector<CopyCell> cells;  // in the order of the text sent
    // Every character sent or typed, the ones with most errors first, then in the
    // order of the lesson's text.
    std::vector<CharTally> tally;
    CopyScore score() const;
};

CopyCheck check_copy(std::u16string_view typed, std::u16string_view sent);

// The check laid out in rows for a fixed-width font, `groups_per_row` groups of the
// text sent to a row, a blank column after each group. Each column is one cell:
//   sent:  the character sent, "_" over an extra one;
//   typed: what was typed, "_" where nothing was;
//   marks: blank when right, "-" missed, "x" wrong, "+" extra.
struct CopyRow {
    Text sent, typed, marks;
};
inline constexpr char16_t kMissedMark = u'-';
inline constexpr char16_t kWrongMark = u'x';
inline constexpr char16_t kExtraMark = u'+';
std::vector<CopyRow> copy_rows(const CopyCheck& check, int groups_per_row);
