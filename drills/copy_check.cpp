/*
 * Pairs the typed copy with the text sent and turns each pair into a marked cell, counting it
 * under its character as it goes. score and copy_rows read only the finished cells, so the
 * percentage and the rows shown rest on one alignment. Blanks play no part in the pairing; where
 * the groups end is worked out separately and put back on the cells.
 */
#include "drills/copy_check.h"

#include <algorithm>

#include "history/confusion.h"

namespace {

// The reference holds only until the next call, since push_back may move the tallies.
CharTally& tally_of(std::vector<CharTally>& tally, char16_t ch) {
    const auto it =
        std::find_if(tally.begin(), tally.end(), [ch](const CharTally& t) { return t.ch == ch; });
    if (it != tally.end()) return *it;
    tally.push_back(CharTally{ch});
    return tally.back();
}

}  // namespace

CopyCheck check_copy(std::u16string_view typed, std::u16string_view sent) {
    CopyCheck check;
    // Where each group of the text sent ends, counted in characters without blanks.
    std::vector<bool> ends_group;
    // Sent "KM R" gives false, true, true: M and R end groups. A run of blanks adds nothing.
    for (std::size_t i = 0; i < sent.size(); ++i)
        if (sent[i] > u' ') ends_group.push_back(i + 1 == sent.size() || sent[i + 1] <= u' ');
    std::size_t sent_index = 0;
    for (const CharMiss& p : aligned_copy(without_blanks(typed), without_blanks(sent))) {
        CopyCell cell{p.sent, p.typed};
        if (p.sent == 0)
            cell.mark = CopyMark::kExtra;
        else if (p.typed == 0)
            cell.mark = CopyMark::kMissed;
        else if (p.typed != p.sent)
            cell.mark = CopyMark::kWrong;
        // Only a sent character moves sent_index on; an extra one would otherwise shift every
        // later group end.
        if (p.sent != 0) {
            cell.group_end = sent_index < ends_group.size() && ends_group[sent_index];
            ++sent_index;
            CharTally& t = tally_of(check.tally, p.sent);
            ++t.sent;
            if (cell.mark == CopyMark::kRight) ++t.right;
            if (cell.mark == CopyMark::kMissed) ++t.missed;
            // A wrong pair counts under the character sent alone: R typed for K is an error of K,
            // not of R.
            if (cell.mark == CopyMark::kWrong) ++t.wrong;
        } else {
            ++tally_of(check.tally, p.typed).extra;
        }
        check.cells.push_back(cell);
    }
    // Stable, so that characters with equal errors keep the order in which they first came up.
    std::stable_sort(check.tally.begin(), check.tally.end(),
                     [](const CharTally& a, const CharTally& b) { return a.errors() > b.errors(); });
    return check;
}

CopyScore CopyCheck::score() const {
    CopyScore s;
    for (const CopyCell& c : cells) {
        if (c.mark == CopyMark::kExtra)
            ++s.extra;
        else
            ++s.sent;
        if (c.mark == CopyMark::kRight) ++s.right;
    }
    return s;
}

std::vector<CopyRow> copy_rows(const CopyCheck& check, int groups_per_row) {
    std::vector<CopyRow> rows;
    int groups = 0;
    bool blank_last = false;  // the last column is a blank between groups
    for (const CopyCell& c : check.cells) {
        blank_last = false;
        if (rows.empty()) rows.emplace_back();
        CopyRow& row = rows.back();
        row.sent += c.sent != 0 ? c.sent : u'_';
        row.typed += c.typed != 0 ? c.typed : u'_';
        row.marks += c.mark == CopyMark::kRight    ? u' '
                     : c.mark == CopyMark::kMissed ? kMissedMark
                     : c.mark == CopyMark::kWrong  ? kWrongMark
                                                   : kExtraMark;
        if (!c.group_end) continue;
        // The max keeps a groups_per_row of zero from dividing by zero; it then gives one group to
        // a row.
        if (++groups % std::max(groups_per_row, 1) == 0) {
            rows.emplace_back();
        } else {
            row.sent += u' ';
            row.typed += u' ';
            row.marks += u' ';
            blank_last = true;
        }
    }
    // A group that fills its row opens the next at once, so a text ending there leaves an empty
    // row to drop.
    if (!rows.empty() && rows.back().sent.empty()) rows.pop_back();
    if (blank_last) {
        CopyRow& last = rows.back();
        for (Text* line : {&last.sent, &last.typed, &last.marks}) line->pop_back();
    }
    return rows;
}
