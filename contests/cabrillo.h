#pragma once
// A session's log in Cabrillo 3.0, the format contest sponsors take: a header of
// tags, then one "QSO:" line a contact with the operator's exchange as sent and the
// station's as copied, field by field.
#include <string>
#include <vector>

#include "contests/contest_rules.h"

struct CabrilloLog {
    std::string my_call;
    std::vector<FieldValue> my_exchange;  // the operator's values (defaults where empty)
    int frequency_khz = 14025;            // the simulator has no band: one stands for all
    std::string created_by;               // "Dashwren 1.02"
};

// The whole file, lines ended with CR LF as the format asks. The operator's serial is
// the contact's number.
std::string cabrillo_text(const ContestRules& rules, const CabrilloLog& log,
                          const std::vector<ScoredContact>& contacts);
