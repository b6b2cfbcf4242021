#pragma once
// A log's score in words, as the Contests window and Progress show it: the contacts,
// the raw and verified points, the claimed and verified multipliers and score, then a
// line for each contact with a field miscopied.
#include <string>
#include <vector>

#include "contests/contest_rules.h"

std::string score_words(const LogScore& score, const std::vector<ScoredContact>& log);
