#pragma once
// A sending drill's session into the history's sending_sessions table.
#include "drills/sending_page.h"

class HistoryStore;

// False when the store is not recording or the write failed (the store says why).
bool record_sending(HistoryStore& store, const SendingRecord& r);
