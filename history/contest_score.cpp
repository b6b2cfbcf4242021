#include "history/contest_score.h"

#include "contests/score_words.h"
#include "contests/text_parts.h"

LogScore score_stored(const ContestRules& rules, const StoredContestLog& log) {
    // The live score takes the call box upper-cased; the history keeps it as typed.
    return rules.score(upper_ascii_copy(log.my_call), log.contacts);
}

std::string stored_score_words(const ContestRules* rules, const StoredContestLog& log) {
    if (!rules)
        return "The contest definition " + log.contest +
               " is no longer found; its score cannot be shown.";
    return rules->definition().title + ": " + score_words(score_stored(*rules, log), log.contacts);
}
