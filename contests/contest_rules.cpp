/*
 * Turns a contest definition into drawn stations and into the operator's own exchange. A call
 * drawn by draw_call goes to draw_station, which picks the exchange form that suits the call's
 * place and has draw_value fill its fields one after another from lists, ranges, the country
 * table, the district lists or the call history. Country, place and zone questions go through the
 * country table and fall back to the call's shape, so drawing still works without the reference
 * files. A drawn station holds both the plain values and the keyed text, because judging compares
 * with the former while the sender uses the latter.
 */
#include "contests/contest_rules.h"

#include <algorithm>

#include "contests/districts.h"
#include "contests/text_parts.h"

namespace {

// A size too large for 32 bits is clamped instead of wrapping to a small number. Callers make sure
// that n is not zero.
std::uint32_t below(RandomSource& random, std::size_t n) {
    return random.random_below(static_cast<std::uint32_t>(std::min<std::size_t>(n, 0xFFFFFFFFu)));
}

// A share drawn: true in about `share` of the draws.
bool drawn(RandomSource& random, double share) {
    // The two ends are settled without using up a random number. In between, the share works in
    // steps of one in ten thousand: 0.25 is true when the draw from 0 to 9999 is below 2500.
    if (share >= 1.0) return true;
    if (share <= 0.0) return false;
    return random.random_below(10000) < static_cast<std::uint32_t>(share * 10000);
}

// The list must not be empty, since the result is a reference into it; callers test this first.
const std::string& pick(RandomSource& random, const std::vector<std::string>& values) {
    return values[below(random, values.size())];
}

std::string padded(std::string digits, int width) {
    // Text already as wide as asked, or wider, is left whole: "7" at width 3 becomes "007", while
    // "1234" stays as it is.
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

}  // namespace

ReferenceData ReferenceData::load(const std::string& folder) {
    ReferenceData d;
    d.folder = folder;
    // A file that cannot be read does not stop loading. Its reason is kept in the result, and
    // has_cty and has_scp then tell the rules to do without it.
    d.cty = CtyTable::load(folder + "/cty.dat", d.cty_error);
    d.scp = load_scp(folder + "/MASTER.SCP");
    return d;
}

const std::string* DrawnStation::value_of(std::string_view name) const {
    for (const FieldValue& f : fields)
        if (f.name == name) return &f.value;
    return nullptr;
}

ContestRules::ContestRules(ContestDefinition definition, std::shared_ptr<const ReferenceData> data,
                           std::shared_ptr<const CallHistory> history)
    : def_(std::move(definition)), data_(std::move(data)), history_(std::move(history)) {
    // A null data pointer counts as both lists missing. The body reads the members and not the
    // parameters, which have already been moved from.
    const bool no_cty = def_.needs_country_file && !(data_ && data_->has_cty());
    const bool no_scp = def_.needs_scp && !(data_ && data_->has_scp());
    if (no_cty || no_scp)
        note_ = std::string("needs ") + (no_cty ? "cty.dat" : "") + (no_cty && no_scp ? " and " : "") +
                (no_scp ? "MASTER.SCP" : "") + " from hamradio-files (" + kHamradioFilesFolder +
                "): calls come from the program's pools" +
                (no_cty ? ", zones and places are guessed" : "");
}

// Relies on field names being unique, since the values are moved out at the first match. An
// unknown name changes nothing.
void ContestRules::set_list_values(const std::string& field, std::vector<std::string> values) {
    for (FieldSpec& f : def_.fields)
        if (f.name == field) f.values = std::move(values);
}

CtyMatch ContestRules::country(std::string_view call) const {
    return data_ && data_->has_cty() ? data_->cty.lookup(call) : CtyMatch{};
}

std::string ContestRules::country_prefix(std::string_view call) const {
    // A call the loaded table does not know also falls through to the guess by shape below.
    if (const CtyMatch m = country(call)) return m.country->prefix;
    // Without the country file: the shapes of US and Canadian calls.
    const std::string key = cty_lookup_key(call);
    if (key.empty()) return {};
    const char a = key[0];
    const char b = key.size() > 1 ? key[1] : ' ';
    if (a == 'K' || a == 'N' || a == 'W' || (a == 'A' && b >= 'A' && b <= 'L')) return "K";
    if ((a == 'V' && (b == 'E' || b == 'A' || b == 'O' || b == 'Y')) || (a == 'C' && (b == 'F' || b == 'G' || b == 'J' || b == 'K')))
        return "VE";
    // Other calls are named by their first two characters, so "DL1ABC" gives "DL". This is a rough
    // key for telling countries apart, not a checked prefix.
    return key.substr(0, std::min<std::size_t>(2, key.size()));
}

bool ContestRules::at_place(const Place& place, std::string_view call) const {
    const std::string prefix = country_prefix(call);
    const bool wve = prefix == "K" || prefix == "VE";
    switch (place.kind) {
        case Place::kAny:
            return true;
        case Place::kWve:
            return wve;
        case Place::kDx:
            return !wve;
        case Place::kNorthAmerica:
        case Place::kOutsideNorthAmerica: {
            const CtyMatch m = country(call);
            // A call without a country match counts as North American only when its shape is
            // American or Canadian.
            const bool na = m ? m.country->continent == "NA" : wve;
            // Serves both kinds: for the outside place the comparison wants na to be false.
            return na == (place.kind == Place::kNorthAmerica);
        }
        case Place::kDistrict:
            // Districts are compared for American and Canadian calls alone; a foreign call with
            // the same digit does not match.
            return wve && call_district(cty_lookup_key(call)) == place.district;
        case Place::kInHistory: {
            if (!history_) return false;
            const int column = history_->column(place.column);
            const std::vector<std::string>* row = history_->row_of(call);
            // The column and the row are tested before the row is indexed. A station listed with a
            // blank in this column does not count as being there.
            return column >= 0 && row && !(*row)[static_cast<std::size_t>(column)].empty();
        }
    }
    return false;
}

std::string ContestRules::draw_call(RandomSource& random,
                                    const std::function<std::string()>& from_pools) const {
    const CallSource& c = def_.calls;
    const std::vector<std::string>* list = nullptr;
    if (c.kind == CallSource::kScp && data_ && data_->has_scp()) list = &data_->scp.calls;
    const auto one = [&]() -> std::string {
        if (list) return pick(random, *list);
        if (c.kind == CallSource::kHistory && history_ && !history_->rows.empty()) {
            const int column = history_->column("CALL");
            return history_->rows[below(random, history_->rows.size())][static_cast<std::size_t>(column)];
        }
        // Reached when the wanted list or history is missing or empty, as well as for definitions
        // that ask for the pools.
        return from_pools();
    };
    // Decided once per call, not once per try, so that the share applies to the calls returned.
    // With a share of 0.3, about three calls in ten must come from the favoured place; the rest
    // may still happen to.
    const bool favour = c.favour.kind != Place::kAny && drawn(random, c.favour_share);
    // A few hundred tries find a call of a place that holds a few percent of the list;
    // a place that holds none gives the last call drawn.
    std::string call;
    for (int tries = 0; tries < 400; ++tries) {
        call = one();
        if (at_place(c.where, call) && (!favour || at_place(c.favour, call))) break;
    }
    return call;
}

std::string ContestRules::draw_value(RandomSource& random, const FieldSpec& f,
                                     const std::string& call, const std::string& serial) const {
    switch (f.source) {
        case FieldSource::kFixed:
            return f.values.empty() ? std::string() : f.values[0];
        case FieldSource::kList:
            return f.values.empty() ? std::string() : pick(random, f.values);
        case FieldSource::kRange: {
            // Both ends count: low 1 and high 40 give n = 40, a draw of 0 to 39, and so 1 to 40.
            // The width pads the number alone, not the prefix before it.
            const auto n = static_cast<std::uint32_t>(f.high - f.low) + 1u;
            return f.prefix + padded(std::to_string(f.low + static_cast<int>(random.random_below(n))), f.width);
        }
        case FieldSource::kSerial:
            return padded(serial, f.width);
        case FieldSource::kCall:
            return call;
        case FieldSource::kCountry: {
            const CtyMatch m = country(call);
            // The zone comes from the matched table entry; an unknown call gets a random one,
            // drawn anew each time.
            if (f.kind == FieldKind::kCqZone)
                return padded(std::to_string(m ? m.cq_zone : 1 + static_cast<int>(random.random_below(40))), f.width);
            if (f.kind == FieldKind::kItuZone)
                return padded(std::to_string(m ? m.itu_zone : 1 + static_cast<int>(random.random_below(90))), f.width);
            return country_prefix(call);
        }
        case FieldSource::kDistrict: {
            const DistrictList list = f.kind == FieldKind::kSection ? DistrictList::kSections : DistrictList::kStates;
            const std::string prefix = country_prefix(call);
            const std::vector<std::string> fit = fitting(list, prefix, cty_lookup_key(call));
            // A fit_share below 1 lets some stations send a district that does not go with their
            // call, as when operating away from home.
            if (!fit.empty() && drawn(random, f.fit_share)) return pick(random, fit);
            // Calls that belong in the list but were not given a fitting value draw from the whole
            // list. Only calls from elsewhere go on to the outside word.
            if (prefix == "K" || prefix == "VE" || !fit.empty()) return pick(random, all_of(list));
            if (f.outside == "prefix") return prefix.empty() ? std::string("DX") : prefix;
            return f.outside.empty() ? std::string("DX") : f.outside;
        }
        case FieldSource::kHistory: {
            if (history_) {
                const int column = history_->column(f.column);
                const std::vector<std::string>* row = history_->row_of(call);
                if (column >= 0 && row && !(*row)[static_cast<std::size_t>(column)].empty())
                    return (*row)[static_cast<std::size_t>(column)];
            }
            // Used when there is no history, no such column, no row for the call, or a blank in
            // it. With no fallback either, the empty result makes draw_station leave the field
            // out.
            return f.fallback.empty() ? std::string() : pick(random, f.fallback);
        }
    }
    return {};
}

DrawnStation ContestRules::draw_station(RandomSource& random, const std::string& call,
                                        const std::string& serial) const {
    DrawnStation s;
    s.call = call;
    const std::vector<std::string>* names = &def_.exchange;
    // The first form that fits the place and wins its draw is used. Two fitting forms with a share
    // of 0.5 are therefore used for 50% and 25% of the stations, and the last 25% send the plain
    // exchange.
    for (const ExchangeForm& form : def_.forms)
        if (at_place(form.from, call) && drawn(random, form.share)) {
            names = &form.fields;
            break;
        }
    for (const std::string& name : *names) {
        // Each name in an exchange or form must be defined as a field, as the lookup is used
        // without a test.
        const FieldSpec& f = *def_.field(name);
        std::string value = draw_value(random, f, call, serial);
        if (value.empty()) continue;
        // Cutting changes the keyed text alone; the field keeps its digits for judging. It must
        // come before the value is moved into fields below.
        std::string keyed = !f.cut.empty() && drawn(random, f.cut_share) ? cut_number(value, f.cut) : value;
        if (!s.sent.empty()) s.sent += ' ';
        s.sent += keyed;
        s.fields.push_back({name, std::move(value)});
    }
    return s;
}

// A value given by the operator comes first, then the definition's default, then the value of a
// fixed field. Fields still empty are dropped.
std::vector<FieldValue> ContestRules::operator_values(const std::vector<FieldValue>& values,
                                                     const std::string& serial) const {
    std::vector<FieldValue> out;
    for (const std::string& name : def_.mine) {
        const FieldSpec& f = *def_.field(name);
        std::string v;
        for (const FieldValue& given : values)
            if (given.name == name) v = given.value;
        if (v.empty())
            for (const auto& [key, value] : def_.my_defaults)
                if (key == name) v = value;
        if (v.empty() && f.source == FieldSource::kFixed && !f.values.empty()) v = f.values[0];
        // Replaces whatever was given or set by default, so a serial field follows the running
        // number.
        if (f.source == FieldSource::kSerial) v = padded(serial, f.width);
        if (!v.empty()) out.push_back({name, std::move(v)});
    }
    return out;
}

std::string ContestRules::operator_exchange(const std::vector<FieldValue>& values,
                                            const std::string& serial) const {
    std::string out;
    for (const FieldValue& v : operator_values(values, serial)) {
        const FieldSpec& f = *def_.field(v.name);
        // The operator's cut numbers are used whenever the field allows them, not by a share as
        // for drawn stations.
        out += (out.empty() ? "" : " ") + (f.cut.empty() ? v.value : cut_number(v.value, f.cut));
    }
    return out;
}

std::string cut_number(std::string_view value, std::string_view letters) {
    std::string out(value);
    for (char& c : out)
        for (char l : letters) {
            // A letter other than T, O, A or E stands for 9. With letters "TN", "599" becomes
            // "5NN" and "100" becomes "1TT"; if both T and O are given, the earlier one is used
            // for zeros.
            const char digit = l == 'T' || l == 'O' ? '0' : l == 'A' ? '1' : l == 'E' ? '5' : '9';
            if (c == digit) {
                c = l;
                break;
            }
        }
    return out;
}

// Letters are replaced wherever they stand, so "TEN" becomes "059". Use it on numeric fields in
// upper case, never on words such as sections.
std::string uncut(std::string_view value) {
    std::string out(value);
    for (char& c : out) {
        if (c == 'T' || c == 'O') c = '0';
        else if (c == 'A') c = '1';
        else if (c == 'E') c = '5';
        else if (c == 'N') c = '9';
    }
    return out;
}

std::string wpx_prefix(std::string_view call) {
    const std::string whole = upper_ascii_copy(trim_view(call));
    std::string key = cty_lookup_key(whole);
    // "K1ABC/4" counts as K4.
    char moved = 0;
    if (const std::size_t slash = whole.rfind('/');
        slash != std::string::npos && slash + 2 == whole.size() && whole.back() >= '0' && whole.back() <= '9')
        moved = whole.back();
    std::size_t last_digit = std::string::npos;
    // Looks for the last digit followed by something other than a digit, so "2E0ABC" gives "2E0"
    // and "DL50ABC" gives "DL50".
    for (std::size_t i = 0; i < key.size(); ++i)
        if (key[i] >= '0' && key[i] <= '9' && i + 1 < key.size() && !(key[i + 1] >= '0' && key[i + 1] <= '9'))
            last_digit = i;
    // A key that ends in its digit, such as the "VE3" of "K1ABC/VE3", is found by the second loop.
    // One without digits gets a 0, as "PA/K1ABC" gives "PA0".
    if (last_digit == std::string::npos) {
        // A prefix without a digit ("VP2E" as a portable prefix) counts with a 0.
        for (std::size_t i = 0; i < key.size(); ++i)
            if (key[i] >= '0' && key[i] <= '9') last_digit = i;
        if (last_digit == std::string::npos) return key.substr(0, std::min<std::size_t>(2, key.size())) + "0";
    }
    std::string prefix = key.substr(0, last_digit + 1);
    // The lookup key has already lost the "/4", so the digit saved from the whole call is put back
    // here.
    if (moved) prefix.back() = moved;
    return prefix;
}
