#pragma once
// A contest as a definition file describes it: what each station sends, field by
// field, how each field is drawn for a call and keyed, how the operator's copy is
// judged, the operator's own exchange, and the score.
#include <cstddef>
#include <string>
#include <vector>

enum class FieldKind {
    kReport,      // RST, "599"
    kSerial,      // the station's serial number
    kCqZone,
    kItuZone,
    kState,       // a US state or Canadian province, or what a station elsewhere sends
    kSection,     // an ARRL/RAC section
    kName,
    kMember,      // a club's member number
    kPower,
    kPrecedence,  // Sweepstakes: A, B, Q, M, S, U
    kCheck,       // Sweepstakes: the year first licensed, two digits
    kClass,       // Field Day: transmitters and category, "2A"
    kPark,        // a park reference, "K-1234"
    kCall,        // the station's own call, as Sweepstakes sends it
    kCounty,
    kText,        // any other word from a list or a call history file
};

enum class FieldSource {
    kFixed,     // always `values[0]`
    kList,      // one of `values` (given in the file, or a list file of the data folder)
    kRange,     // a number from `low` to `high`, with `prefix` before it
    kSerial,    // the serial number the simulator draws for the station
    kCountry,   // from the call's country in the country file (zones, continent, prefix)
    kDistrict,  // a state, province or section that fits the call's district
    kHistory,   // the call's cell in a column of the call history file
    kCall,      // the station's call
};

struct FieldSpec {
    std::string name;  // its key in the file, [fields.NAME]
    FieldKind kind = FieldKind::kText;
    FieldSource source = FieldSource::kFixed;
    std::vector<std::string> values;  // kFixed: one; kList: the choices
    std::string list_file;            // kList: a file of the data folder holding the choices
    int low = 0, high = 0;            // kRange
    std::string prefix;               // kRange: written before the number ("K-")
    int width = 0;                    // leading zeros: at least this many digits
    std::string cut;                  // the digits sent as letters: "T" (0), "N" (9), "A" (1)...
    double cut_share = 1.0;           // how often a station cuts its numbers
    std::string column;               // kHistory: the column's name
    double fit_share = 0.9;           // kDistrict: how often it fits the call's district
    std::string outside;              // kDistrict: what a station outside the US and Canada
                                      // sends: "DX" or the word "prefix" for its country's
    std::vector<std::string> fallback;  // kHistory: drawn from when the call has no cell
    std::size_t line = 0;
};

// Where a station is, for the forms and the score rules.
struct Place {
    enum Kind { kAny, kWve, kDx, kNorthAmerica, kOutsideNorthAmerica, kDistrict, kInHistory };
    Kind kind = kAny;
    int district = 0;        // kDistrict: the digit of US and Canadian calls
    std::string column;      // kInHistory: the call has a cell in this column
};

// Which fields a station sends: the first form whose place fits the station (and
// whose share is drawn) applies.
struct ExchangeForm {
    Place from;
    double share = 1.0;
    std::vector<std::string> fields;
    std::size_t line = 0;
};

struct CallSource {
    enum Kind { kScp, kPools, kHistory };
    Kind kind = kPools;
    int pool = 0;        // kPools, and the fallback: 0 Intern, 1 5's, 2 6's, 3 USA
    Place where;         // only calls from here
    Place favour;        // this share of the calls from here
    double favour_share = 0;
};

struct PointsRule {
    enum Condition {
        kAnyContact, kSameCountry, kOtherCountry, kSameContinent, kOtherContinent, kSameCqZone,
        kSameItuZone, kMeNorthAmerica, kStationWve, kStationDx
    };
    std::vector<Condition> when;  // all must hold
    int points = 1;
    std::size_t line = 0;
};

struct MultiplierSpec {
    enum Kind { kField, kCountry, kPrefix, kContinent, kEachCall };
    Kind kind = kField;
    std::string field;  // kField
    int bucket = 0;     // kField: numbers counted in ranges this wide (member ranges)
    std::size_t line = 0;
};

struct ContestDefinition {
    std::string id;  // the file's name without .toml: what --contest takes
    std::string file;
    std::string title;
    std::string description;
    std::string cabrillo;  // the name sponsors know it by in a Cabrillo log ("CQ-WW-CW")
    int period_minutes = 60;
    CallSource calls;
    std::string call_history;  // path as written in the file
    std::size_t call_history_line = 0;
    std::vector<FieldSpec> fields;
    std::vector<std::string> exchange;  // the form of stations no other form takes
    std::vector<ExchangeForm> forms;
    std::vector<std::string> required;  // fields the copy must hold; empty: all but reports
    bool any_order = true;
    std::string question = "NR IS";     // before the exchange repeated for a wrong copy
    std::vector<std::string> mine;      // the operator's own exchange
    std::vector<std::pair<std::string, std::string>> my_defaults;
    std::vector<PointsRule> points;
    std::vector<MultiplierSpec> multipliers;
    bool needs_country_file = false;  // some field or rule wants cty.dat
    bool needs_scp = false;

    const FieldSpec* field(const std::string& name) const;
};

// Numbers: a copy may leave out leading zeros and type cut letters as digits.
bool numeric_kind(FieldKind kind);
