#pragma once
// The operator's key put together with the rest: "Key..." in the Tools menu, and the
// Drills window's "Sending" page on the key, recording into the history.
#include <memory>

#include "app/key/key_parts.h"

class TCWFM;
class DrillsItem;
class HistoryStore;

std::unique_ptr<KeyParts> attach_key(TCWFM& window);
// Gives the Drills window its Sending page once it is made.
void add_sending_page(DrillsItem& drills, KeyParts& key, TCWFM& window, HistoryStore& store);
