#pragma once
// What the history keeps, as the recorder hands it to storage. Times are the
// program's local day counts (contest/clock.h).
#include <optional>
#include <string>
#include <vector>

#include "contest/clock.h"
#include "contests/contest_rules.h"
#include "keyer/text.h"

// Why a contest session ended.
enum class SessionEnd : int { kOpen = 0, kPeriod = 1, kModeChange = 2, kClosed = 3 };

struct SessionRecord {
    DateTime start = 0;
    DateTime end = 0;  // the last thing seen so far while the session is open
    SessionEnd end_reason = SessionEnd::kOpen;
    int mode = 0;          // ModeIndex: Run or S&P
    int contest_type = 0;  // ContestType
    int call_pool = 0;     // PoolChoice
    Text my_call;
    int speed = 0;    // words per minute, the operator's setting
    int pitch = 0;    // hertz
    int spacing = 0;  // extra dots between characters
    int contacts = 0;
    int final_rate = 0;  // contacts per hour from the first Tune to the last contact
    int callers = 1;     // the pile-up's mean size; 1: one station at a time
    // The live band's conditions when the session began; empty when the band was off.
    Text band;
    // The name of the contest definition worked (the file's name without .toml, as
    // --contest takes it); empty when the session followed the Contest Exchange group.
    std::string contest;
};

// Which half of a contact an entry was for.
enum class EntryPart : int { kCall = 0, kExchange = 1 };

// An entry the engine judged and the operator then replaced: what was typed
// against what the station had sent.
struct WrongEntry {
    EntryPart part = EntryPart::kCall;
    Text typed;
    Text sent;
};

struct ContactRecord {
    int number = 0;
    DateTime logged = 0;
    Text call;
    Text exchange;
    int station_wpm = 0;
    double seconds_to_log = 0;  // from the station's first transmission
    int call_queries = 0;
    int exchange_queries = 0;
    std::vector<WrongEntry> wrong_entries;
    // A pile-up contact keeps what the operator logged in call and exchange (the
    // exchange as copied) and, here, what the station really was and how the log
    // check scored it (a Verdict). One station at a time: empty, and -1.
    Text true_call;
    Text true_exchange;
    int verdict = -1;
    // With a contest definition: the contact as the definition logged it (the call
    // logged and the true one, the fields the station sent, the operator's copy, the
    // time in UTC), all that scoring it again takes. Without one: empty.
    std::optional<ScoredContact> scored;
};

// Where a practice text came from, as the history names it.
enum class PracticeKind : int { kSend = 0, kRandomQso = 1, kLoadedText = 2 };

struct PracticeRecord {
    DateTime start = 0;
    DateTime end = 0;
    PracticeKind kind = PracticeKind::kSend;
    int characters = 0;
    int speed = 0;
};

// Where the recorder's records go: the app's database, or a test's list.
class HistorySink {
  public:
    virtual ~HistorySink() = default;
    virtual void session_started(const SessionRecord& session) = 0;
    // session already counts the contact and ends at it.
    virtual void contact_logged(const SessionRecord& session, const ContactRecord& contact) = 0;
    virtual void session_ended(const SessionRecord& session) = 0;
    virtual void practice_recorded(const PracticeRecord& practice) = 0;
};
