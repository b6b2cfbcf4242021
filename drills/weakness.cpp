/*
 * Keeps a Stat for each character and turns it into two separate measures: a weight that follows
 * recent copies and a trouble bound computed from the running counts. Contacts and most drill
 * answers are aligned by copied_text, while an instant answer goes straight to copied and then
 * timed_answer. Keys are upper case, so the public entry points fold their characters before
 * touching stats_. The weight steers the draws; weakest ranks by the bound first and falls back on
 * the weight.
 */
#include "drills/weakness.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "history/confusion.h"
#include "keyer/morse_table.h"

bool WeaknessModel::counts(char16_t ch) {
    return morse::in_table(ch) && !morse::morse_code(ch).empty();
}

// Looks up with find, so asking about an unknown character adds no entry to stats_.
double WeaknessModel::weight(char16_t ch) const {
    const auto it = stats_.find(upper_ascii(ch));
    return it == stats_.end() ? kStartWeight : it->second.weight;
}

double WeaknessModel::draw_weight(char16_t ch) const {
    return std::max(weight(ch), kFloor);
}

// Adds the character at kStartWeight if it is new. From 0.25 a miss at kRate gives 0.25 + 0.25 *
// 0.75 = 0.4375 and a right copy 0.1875. Targets from 0 to 1 and rates below 1 keep the weight in
// that range.
void WeaknessModel::move(char16_t ch, double towards, double rate) {
    Stat& s = stats_[ch];
    s.weight += rate * (towards - s.weight);
}

void WeaknessModel::copied(char16_t sent, char16_t typed) {
    const char16_t s = upper_ascii(sent);
    const char16_t t = upper_ascii(typed);
    if (counts(s)) {
        // The reference stays valid through move, since a std::map does not relocate its entries.
        Stat& stat = stats_[s];
        ++stat.copies;
        if (s != t) {
            ++stat.misses;
            if (t == 0)
                ++stat.left_out;
            else
                ++stat.taken_for[t];
        }
        move(s, s == t ? 0.0 : 1.0, kRate);
    }
    // The wrongly typed character gains weight but no copy, as it was not the one sent. With H
    // heard as 5, both new, H rises to 0.4375 and 5 to 0.25 + 0.125 * 0.75 = 0.34375.
    if (s != t && counts(t)) {
        move(t, 1.0, kRate / 2);
        if (counts(s)) ++stats_[t].typed_for[s];
    }
}

// Does not count a copy itself, so learn calls copied first. A new character answered right but
// slowly goes from 0.25 to 0.1875 there, then to about 0.266 here.
void WeaknessModel::timed_answer(char16_t sent, double seconds, bool right) {
    const char16_t s = upper_ascii(sent);
    if (!counts(s)) return;
    Stat& stat = stats_[s];
    stat.timed_seconds += seconds;
    ++stat.timed;
    if (right && seconds > kSlowAnswerSeconds) {
        ++stat.slow;
        move(s, kSlowAmount, kRate);
    }
}

void WeaknessModel::copied_text(std::u16string_view sent, std::u16string_view typed) {
    // Note the swapped order: aligned_copy takes the typed text first. A pair with no sent
    // character is an extra one typed, which raises that character's weight but enters no count.
    for (const CharMiss& p : aligned_copy(typed, sent))
        if (p.sent != 0)
            copied(p.sent, p.typed);
        else if (counts(p.typed))
            move(p.typed, 1.0, kRate / 2);
}

void WeaknessModel::learn(const ContactRecord& contact) {
    // The order matters because weights favour the latest copy: the wrong entries come first, then
    // the logged texts, aligned with themselves, count as right copies.
    for (const WrongEntry& w : contact.wrong_entries) copied_text(w.sent, w.typed);
    copied_text(contact.call, contact.call);
    copied_text(contact.exchange, contact.exchange);
}

void WeaknessModel::learn(const DrillAnswer& answer) {
    if (answer.kind != DrillKind::kInstant) {
        copied_text(answer.sent, answer.typed);
        return;
    }
    if (answer.sent.empty()) return;
    // An instant answer is judged on its first character alone, and an empty one becomes 0, which
    // copied records as left out.
    const char16_t typed = answer.typed.empty() ? char16_t{0} : answer.typed[0];
    copied(answer.sent[0], typed);
    timed_answer(answer.sent[0], answer.seconds, upper_ascii(typed) == upper_ascii(answer.sent[0]));
}

namespace {

CharCounts most_first(const std::map<char16_t, int>& counts) {
    CharCounts out(counts.begin(), counts.end());
    // The map supplies characters in code order, and the stable sort keeps that order among equal
    // counts.
    std::stable_sort(out.begin(), out.end(),
                     [](const auto& a, const auto& b) { return a.second > b.second; });
    return out;
}

// Weakest first: by the trouble bound, then (no trouble yet) by weight, then by
// the plain miss rate; the first n kept.
void rank_weakest(std::vector<CharWeakness>& list, std::size_t n) {
    std::stable_sort(list.begin(), list.end(), [](const CharWeakness& a, const CharWeakness& b) {
        if (a.trouble_bound != b.trouble_bound) return a.trouble_bound > b.trouble_bound;
        if (a.weight != b.weight) return a.weight > b.weight;
        return a.miss_rate() > b.miss_rate();
    });
    if (list.size() > n) list.resize(n);
}

}  // namespace

double trouble_rate_bound(double trouble, double trials) {
    // Written as a negation so that NaN also returns 0. The clamp below keeps the square root's
    // argument from going negative. One trouble in one trial gives about 0.21, ten in ten about
    // 0.72.
    if (!(trials > 0)) return 0;
    constexpr double z = 1.96;
    const double p = std::clamp(trouble / trials, 0.0, 1.0);
    const double z2n = z * z / trials;
    const double centre = p + z2n / 2;
    const double spread = z * std::sqrt(p * (1 - p) / trials + z2n / (4 * trials));
    return std::max(0.0, (centre - spread) / (1 + z2n));
}

Text weakness_reasons(const CharWeakness& w) {
    Text out;
    const auto add = [&out](std::u16string_view what, int times) {
        if (times <= 0) return;
        if (!out.empty()) out += u", ";
        out += what;
        out += u" \u00d7";
        for (char c : std::to_string(times)) out += static_cast<char16_t>(c);
    };
    // The two most frequent of each kind: the list is a pointer, not a full account.
    constexpr std::size_t kShown = 2;
    for (std::size_t i = 0; i < w.taken_for.size() && i < kShown; ++i)
        add(u"taken for " + Text(1, w.taken_for[i].first), w.taken_for[i].second);
    add(u"left out", w.left_out);
    for (std::size_t i = 0; i < w.typed_for.size() && i < kShown; ++i)
        add(u"typed for " + Text(1, w.typed_for[i].first), w.typed_for[i].second);
    add(u"slow", w.slow);
    return out;
}

std::vector<CharWeakness> WeaknessModel::weakest(std::size_t n) const {
    std::vector<CharWeakness> out;
    for (const auto& [ch, s] : stats_) {
        // A character can have an entry merely from being typed in error; without a copy it is not
        // listed.
        if (s.copies == 0) continue;
        CharWeakness w;
        w.ch = ch;
        w.weight = s.weight;
        w.copies = s.copies;
        w.misses = s.misses;
        w.seconds = s.timed > 0 ? s.timed_seconds / s.timed : -1.0;
        w.left_out = s.left_out;
        w.taken_for = most_first(s.taken_for);
        w.typed_for = most_first(s.typed_for);
        w.slow = s.slow;
        int typed_for = 0;
        for (const auto& [other, times] : s.typed_for) typed_for += times;
        // Wrong uses enter both trouble and trials. With 10 copies, 2 misses, 3 wrong uses and 2
        // slow answers the rate is 6 in 13.
        w.trouble_bound = trouble_rate_bound(s.misses + typed_for + 0.5 * s.slow,
                                             s.copies + typed_for);
        out.push_back(std::move(w));
    }
    rank_weakest(out, n);
    return out;
}

std::vector<CharWeakness> worst_sent(const std::vector<SentCount>& counts, std::size_t n) {
    std::vector<CharWeakness> out;
    for (const SentCount& c : counts) {
        if (c.wrong <= 0 || c.sent <= 0) continue;
        CharWeakness w;
        w.ch = c.ch;
        w.copies = c.sent;
        w.misses = std::min(c.wrong, c.sent);
        // No learned weight exists for sending, so the miss rate stands in as the tie-breaker.
        w.weight = w.miss_rate();
        w.trouble_bound = trouble_rate_bound(w.misses, w.copies);
        out.push_back(w);
    }
    rank_weakest(out, n);
    return out;
}
