#pragma once
// A past session worked with a contest definition, scored again from what the history
// kept of it: the definition is looked up by its name, as the program finds it now,
// and scores the stored contacts exactly as it scored them live.
#include <string>
#include <vector>

#include "contests/contest_rules.h"

struct StoredContestLog {
    std::string contest;  // the definition's name; empty when the session had none
    std::string my_call;  // the operator's call in the session
    std::vector<ScoredContact> contacts;
};

// The score by `rules`, the definition the log was worked with.
LogScore score_stored(const ContestRules& rules, const StoredContestLog& log);

// What Progress says of the log: the contest's title and its score in words, or one
// line saying that its definition (null `rules`) is no longer found.
std::string stored_score_words(const ContestRules* rules, const StoredContestLog& log);
