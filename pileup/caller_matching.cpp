/*
 * Sorts what was sent by rules tried in a fixed order: blank text, a question mark, an exact call,
 * then near misses. The first rule that applies settles the reactions of all callers, and the
 * result has one entry per call in the same order.
 */
#include "pileup/caller_matching.h"

namespace {

bool contains_folded(std::u16string_view call, std::u16string_view part) {
    const Text c = upper_ascii(call);
    return c.find(upper_ascii(part)) != Text::npos;
}

}  // namespace

bool one_character_off(std::u16string_view a, std::u16string_view b) {
    // With the longer text in a, only one kind of length difference is left and the subtraction
    // below cannot wrap.
    if (a.size() < b.size()) std::swap(a, b);
    if (a.size() - b.size() > 1) return false;
    std::size_t i = 0;
    while (i < b.size() && upper_ascii(a[i]) == upper_ascii(b[i])) ++i;
    if (a.size() == b.size()) {
        // One substitution: the rest after the first difference is the same.
        if (i == a.size()) return false;
        for (std::size_t j = i + 1; j < a.size(); ++j)
            if (upper_ascii(a[j]) != upper_ascii(b[j])) return false;
        return true;
    }
    // One character more in a: skipping it leaves b.
    for (std::size_t j = i; j < b.size(); ++j)
        if (upper_ascii(a[j + 1]) != upper_ascii(b[j])) return false;
    // K1ABC against K1AC: they part at index 3, and the C after the skipped B matches.
    return true;
}

std::vector<CallerReaction> react_to(std::u16string_view sent_text,
                                     const std::vector<Text>& calls) {
    std::vector<CallerReaction> out(calls.size(), CallerReaction::kNone);
    const Text sent = trim(sent_text);
    if (sent.empty()) return out;

    const std::size_t q = sent.find(u'?');
    if (q != Text::npos) {
        // Text after the question mark is ignored: "K1? K" asks for calls containing K1.
        const Text part = trim(sent.substr(0, q));
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (part.empty() || contains_folded(calls[i], part)) out[i] = CallerReaction::kRepeat;
        return out;
    }
    // The exact calls are all tried before any near miss, so sending W1AW keeps W1AB quiet when
    // both are calling.
    for (std::size_t i = 0; i < calls.size(); ++i) {
        if (same_text_ignoring_case(sent, calls[i])) {
            // Its own call: only that station answers.
            out.assign(calls.size(), CallerReaction::kNone);
            out[i] = CallerReaction::kAnswer;
            return out;
        }
    }
    for (std::size_t i = 0; i < calls.size(); ++i)
        if (one_character_off(sent, calls[i])) out[i] = CallerReaction::kCorrect;
    return out;
}
