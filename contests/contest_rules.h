#pragma once
// A definition put to use: with the country file, the call list and the call history
// it draws each station's call and exchange, keys it, judges the operator's copy and
// scores a log.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "contests/call_lists.h"
#include "contests/cty_table.h"
#include "contests/definition.h"
#include "keyer/random_source.h"

// The community's lists the definitions draw on, loaded once and shared.
struct ReferenceData {
    CtyTable cty;
    std::string cty_error;  // empty when cty.dat was read
    ScpList scp;            // scp.error when MASTER.SCP was not read
    std::string folder;

    static ReferenceData load(const std::string& folder);
    bool has_cty() const { return cty_error.empty() && !cty.empty(); }
    bool has_scp() const { return scp.ok() && !scp.calls.empty(); }
};

// Where Debian's hamradio-files package puts the lists.
inline constexpr const char* kHamradioFilesFolder = "/usr/share/hamradio-files";

// One field of a station's exchange: its name in the definition and its value.
struct FieldValue {
    std::string name;
    std::string value;
};

struct DrawnStation {
    std::string call;
    std::vector<FieldValue> fields;  // as sent, in order
    std::string sent;                // keyed: cut numbers, leading zeros, blanks between
    const std::string* value_of(std::string_view name) const;
};

struct Judgement {
    bool accepted = false;
    // The first field the copy must hold that it does not hold rightly ("exchange"
    // when they are all there, with words besides that fit no field); empty when
    // accepted.
    std::string miscopied;
    // The copy has as many words as the fields it must hold (the station then asks
    // whether that is what was copied).
    bool as_many_words = false;
    // The value the copy gave each field (empty where it gave none).
    std::vector<FieldValue> copied;
};

struct ScoredContact {
    std::string utc;  // when it was logged, "YYYY-MM-DD HHMM" in UTC
    std::string logged_call;
    std::string true_call;
    DrawnStation truth;
    std::string copy;  // the exchange as the operator typed it
};

struct ContactScore {
    int points = 0;
    bool verified = false;
    std::string miscopied;  // "call" or the field's name; empty when right
};

struct LogScore {
    std::vector<ContactScore> contacts;
    int raw_points = 0;
    int verified_points = 0;
    int claimed_multipliers = 0;
    int verified_multipliers = 0;
    long long claimed_score = 0;
    long long verified_score = 0;
};

class ContestRules {
  public:
    // history may be null when the definition names none; data may lack either list.
    ContestRules(ContestDefinition definition, std::shared_ptr<const ReferenceData> data,
                 std::shared_ptr<const CallHistory> history);

    const ContestDefinition& definition() const { return def_; }
    // One line when the lists it wants are missing and it works without them; else empty.
    const std::string& note() const { return note_; }
    // Fills a list field's values from its file's lines.
    void set_list_values(const std::string& field, std::vector<std::string> values);

    // A call from the definition's source; from_pools draws one from the program's
    // own pools (the fallback too).
    std::string draw_call(RandomSource& random, const std::function<std::string()>& from_pools) const;
    DrawnStation draw_station(RandomSource& random, const std::string& call,
                              const std::string& serial) const;
    Judgement judge(const DrawnStation& station, std::string_view copy) const;
    // What Demo types: the fields the copy must hold, in the order sent.
    std::string copy_of(const DrawnStation& station) const;
    // The operator's exchange from the values set (defaults where none is set), the
    // serial where the operator sends one.
    std::string operator_exchange(const std::vector<FieldValue>& values, const std::string& serial) const;
    // The same field by field, as logged: no cut numbers.
    std::vector<FieldValue> operator_values(const std::vector<FieldValue>& values,
                                            const std::string& serial) const;
    // The points of one contact made by my_call.
    int points_for(const std::string& my_call, const std::string& call) const;
    LogScore score(const std::string& my_call, const std::vector<ScoredContact>& log) const;

    // Whether a call is at this place (country file, else the call's shape).
    bool at_place(const Place& place, std::string_view call) const;
    // The country prefix the country file gives the call ("K", "DL"), or a guess from its
    // shape without one.
    std::string country_prefix(std::string_view call) const;
    CtyMatch country(std::string_view call) const;

  private:
    std::vector<std::string> required_fields(const DrawnStation& station) const;
    std::string draw_value(RandomSource& random, const FieldSpec& f, const std::string& call,
                           const std::string& serial) const;

    ContestDefinition def_;
    std::shared_ptr<const ReferenceData> data_;
    std::shared_ptr<const CallHistory> history_;
    std::string note_;
};

// A number's digits as cut letters: each digit that one of `letters` stands for.
std::string cut_number(std::string_view value, std::string_view letters);
// Cut letters back to digits ("5NN" -> "599", "TT7" -> "007").
std::string uncut(std::string_view value);
// Whether a copied word is the same as a field's value, as the definition judges.
bool same_value(FieldKind kind, std::string_view truth, std::string_view copied);
// The prefix of a call as prefix multipliers count it ("K1ABC" -> "K1", "N8S" -> "N8").
std::string wpx_prefix(std::string_view call);
