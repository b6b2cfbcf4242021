#pragma once
// A sending drill's session into the history's sending_sessions table.
#include <vector>

#include "app/drills/sending_page.h"
#include "drills/weakness.h"

class HistoryStore;

// False when the store is not recording or the write failed (the store says why).
bool record_sending(HistoryStore& store, const SendingRecord& r);
// Every character the sending drills asked for, with the times it was sent and came
// out wrong, over all the sessions kept; none when there are none (or no table yet).
std::vector<SentCount> sent_counts(HistoryStore& store);
