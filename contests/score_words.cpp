/*
 * Puts a contest score into one line of totals, followed by a line for each contact whose
 * miscopied text is not empty.
 */
#include "contests/score_words.h"

std::string score_words(const LogScore& s, const std::vector<ScoredContact>& log) {
    std::string text = std::to_string(log.size()) +
                       " contacts. Points: " + std::to_string(s.raw_points) + " raw, " +
                       std::to_string(s.verified_points) +
                       " verified. Multipliers: " + std::to_string(s.claimed_multipliers) +
                       " claimed, " + std::to_string(s.verified_multipliers) +
                       " verified. Score: " + std::to_string(s.claimed_score) + " claimed, " +
                       std::to_string(s.verified_score) + " verified.";
    // The two lists are paired by position, and checking both lengths keeps the shorter one from
    // being read past its end.
    for (std::size_t i = 0; i < s.contacts.size() && i < log.size(); ++i) {
        if (s.contacts[i].miscopied.empty()) continue;
        text += "\n" + std::to_string(i + 1) + " " + log[i].logged_call + ": " +
                s.contacts[i].miscopied + " miscopied";
    }
    return text;
}
