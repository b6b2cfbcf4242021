#include "drills/weakness.h"

#include <algorithm>

#include "history/confusion.h"
#include "keyer/morse_table.h"

bool WeaknessModel::counts(char16_t ch) {
    return morse::in_table(ch) && !morse::morse_code(ch).empty();
}

double WeaknessModel::weight(char16_t ch) const {
    const auto it = stats_.find(upper_ascii(ch));
    return it == stats_.end() ? kStartWeight : it->second.weight;
}

double WeaknessModel::draw_weight(char16_t ch) const {
    return std::max(weight(ch), kFloor);
}

void WeaknessModel::move(char16_t ch, double towards, double rate) {
    Stat& s = stats_[ch];
    s.weight += rate * (towards - s.weight);
}

void WeaknessModel::copied(char16_t sent, char16_t typed) {
    const char16_t s = upper_ascii(sent);
    const char16_t t = upper_ascii(typed);
    if (counts(s)) {
        Stat& stat = stats_[s];
        ++stat.copies;
        if (s != t) ++stat.misses;
        move(s, s == t ? 0.0 : 1.0, kRate);
    }
    if (s != t && counts(t)) move(t, 1.0, kRate / 2);
}

void WeaknessModel::timed_answer(char16_t sent, double seconds, bool right) {
    const char16_t s = upper_ascii(sent);
    if (!counts(s)) return;
    Stat& stat = stats_[s];
    stat.timed_seconds += seconds;
    ++stat.timed;
    if (right && seconds > kSlowAnswerSeconds) move(s, kSlowAmount, kRate);
}

void WeaknessModel::copied_text(std::u16string_view sent, std::u16string_view typed) {
    for (const CharMiss& p : aligned_copy(typed, sent))
        if (p.sent != 0)
            copied(p.sent, p.typed);
        else if (counts(p.typed))
            move(p.typed, 1.0, kRate / 2);
}

void WeaknessModel::learn(const ContactRecord& contact) {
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
    const char16_t typed = answer.typed.empty() ? char16_t{0} : answer.typed[0];
    copied(answer.sent[0], typed);
    timed_answer(answer.sent[0], answer.seconds, upper_ascii(typed) == upper_ascii(answer.sent[0]));
}

std::vector<CharWeakness> WeaknessModel::weakest(std::size_t n) const {
    std::vector<CharWeakness> out;
    for (const auto& [ch, s] : stats_) {
        if (s.copies == 0) continue;
        out.push_back(
            {ch, s.weight, s.copies, s.misses, s.timed > 0 ? s.timed_seconds / s.timed : -1.0});
    }
    std::stable_sort(out.begin(), out.end(), [](const CharWeakness& a, const CharWeakness& b) {
        if (a.weight != b.weight) return a.weight > b.weight;
        return a.miss_rate() > b.miss_rate();
    });
    if (out.size() > n) out.resize(n);
    return out;
}
