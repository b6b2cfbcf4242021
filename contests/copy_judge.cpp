// Judging the operator's copy of a station's exchange, and scoring a log.
#include <algorithm>
#include <map>
#include <set>

#include "contests/contest_rules.h"
#include "contests/text_parts.h"

namespace {

// Empty text is not a number, so a missing word cannot pass as one.
bool all_digits(std::string_view s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The last character is kept, so "000" becomes "0" and not an empty text.
std::string_view without_leading_zeros(std::string_view s) {
    while (s.size() > 1 && s.front() == '0') s.remove_prefix(1);
    return s;
}

// Assigns each word of the copy to a field it matches, each field at most once, so
// that every required field has a word (in the order sent when `in_order`).
bool assign(const std::vector<std::string>& words, std::size_t w, const DrawnStation& station,
            const ContestDefinition& def, const std::vector<bool>& required, std::vector<int>& taken_by,
            bool in_order, int last_field) {
    // Every word has found a field. Fields that are not required may stay without one, such as a
    // signal report the operator left out, but a required field without a word fails this
    // assignment.
    if (w == words.size()) {
        for (std::size_t i = 0; i < required.size(); ++i)
            if (required[i] && taken_by[i] < 0) return false;
        return true;
    }
    // In order, the search starts after the field the previous word took; the first call passes -1
    // and so starts at 0. Fields may be passed over here, since the end of the recursion checks
    // that none of them was required.
    for (std::size_t i = in_order ? static_cast<std::size_t>(last_field + 1) : 0;
         i < station.fields.size(); ++i) {
        if (taken_by[i] >= 0) continue;
        const FieldSpec* spec = def.field(station.fields[i].name);
        // A field the definition does not know can take no word.
        if (!spec || !same_value(spec->kind, station.fields[i].value, words[w])) continue;
        taken_by[i] = static_cast<int>(w);
        if (assign(words, w + 1, station, def, required, taken_by, in_order, static_cast<int>(i)))
            return true;
        // Undoes the choice and tries the next field. With an optional report of 599 and a
        // required serial of 599, the copy "599" first goes to the report, which leaves the serial
        // without a word; taken back, it goes to the serial and the copy is accepted.
        taken_by[i] = -1;
    }
    return false;
}

}  // namespace

// Kinds whose values compare as numbers, with cut letters and leading zeros allowed for. Others
// must stay words: read as cut numbers, the section "NE" would turn into "95". Both the comparison
// and the multiplier keys depend on this choice.
bool numeric_kind(FieldKind kind) {
    switch (kind) {
        case FieldKind::kReport:
        case FieldKind::kSerial:
        case FieldKind::kCqZone:
        case FieldKind::kItuZone:
        case FieldKind::kMember:
        case FieldKind::kCheck:
        case FieldKind::kPower:
            return true;
        default:
            return false;
    }
}

bool same_value(FieldKind kind, std::string_view truth, std::string_view copied) {
    const std::string t = upper_ascii_copy(truth);
    std::string c = upper_ascii_copy(copied);
    // Equal text is enough for any kind, and is the only way for words to match.
    if (t == c) return true;
    if (!numeric_kind(kind)) return false;
    // Cut letters typed as they were heard count as the digits they stand for, and
    // leading zeros do not matter. A power of "KW" stays a word.
    const std::string tu = all_digits(t) ? t : std::string();
    // A numeric field whose true value is not all digits can match by equal text alone, which was
    // tried above.
    if (tu.empty()) return false;
    c = uncut(c);
    // For a true value of "7", the copy "tt7" becomes "TT7", then "007", and matches as "7".
    // Anything left that is not a digit, as in "5X9", makes it wrong.
    return all_digits(c) && without_leading_zeros(tu) == without_leading_zeros(c);
}

// Walks the fields this station sent, so a field the definition requires but the station did not
// send is not asked for. The names come out in the order sent.
std::vector<std::string> ContestRules::required_fields(const DrawnStation& station) const {
    std::vector<std::string> out;
    for (const FieldValue& f : station.fields) {
        const FieldSpec* spec = def_.field(f.name);
        // Without a list of its own, the definition requires everything sent except the report and
        // the call.
        const bool needed =
            def_.required.empty()
                ? spec && spec->kind != FieldKind::kReport && spec->kind != FieldKind::kCall
                : std::find(def_.required.begin(), def_.required.end(), f.name) != def_.required.end();
        if (needed) out.push_back(f.name);
    }
    return out;
}

// First tries to match the words to fields in any way the definition allows. If that fails, the
// words are laid against the required fields by position, to name the first one that is wrong. In
// both cases copied gets one entry for each field sent, in the same order.
Judgement ContestRules::judge(const DrawnStation& station, std::string_view copy) const {
    Judgement j;
    const std::vector<std::string> words = split_blanks(upper_ascii_copy(copy));
    const std::vector<std::string> needed = required_fields(station);
    // Runs parallel to station.fields, as does taken_by below; both are indexed by field, not by
    // word.
    std::vector<bool> required(station.fields.size());
    for (std::size_t i = 0; i < station.fields.size(); ++i)
        required[i] = std::find(needed.begin(), needed.end(), station.fields[i].name) != needed.end();
    // Set before the outcome is known, so it holds for accepted and rejected copies alike.
    j.as_many_words = words.size() == needed.size();
    // A copy longer than the exchange cannot be it; checking it would only cost time.
    std::vector<int> taken_by(station.fields.size(), -1);
    if (words.size() <= station.fields.size() &&
        assign(words, 0, station, def_, required, taken_by, !def_.any_order, -1)) {
        j.accepted = true;
        for (std::size_t i = 0; i < station.fields.size(); ++i)
            j.copied.push_back({station.fields[i].name,
                                taken_by[i] >= 0 ? words[static_cast<std::size_t>(taken_by[i])] : ""});
        return j;
    }
    // Not accepted: the words stand for the required fields in the order sent.
    std::size_t w = 0;
    for (std::size_t i = 0; i < station.fields.size(); ++i) {
        std::string value;
        // Fields that are not required use up no word and stay empty. With a serial of 12 and a
        // section of CT required, the copy "12 MA" gives MA to the section, which is then the
        // field reported.
        if (required[i] && w < words.size()) value = words[w++];
        j.copied.push_back({station.fields[i].name, value});
        // Only the first wrong field is named. When the words run out the value is empty, which
        // does not equal what was sent, so a missing field is reported the same way.
        if (required[i] && j.miscopied.empty()) {
            const FieldSpec* spec = def_.field(station.fields[i].name);
            if (!spec || !same_value(spec->kind, station.fields[i].value, value))
                j.miscopied = station.fields[i].name;
        }
    }
    // Every field it must hold is there, and words besides that fit no field.
    if (j.miscopied.empty()) j.miscopied = "exchange";
    return j;
}

// Uses the plain values, not the keyed text, so cut numbers appear as digits.
std::string ContestRules::copy_of(const DrawnStation& station) const {
    const std::vector<std::string> needed = required_fields(station);
    std::string out;
    for (const FieldValue& f : station.fields)
        if (std::find(needed.begin(), needed.end(), f.name) != needed.end())
            out += (out.empty() ? "" : " ") + f.value;
    return out;
}

int ContestRules::points_for(const std::string& my_call, const std::string& call) const {
    // A definition without point rules gives one point a contact; one whose rules all fail to
    // match gives none, at the end.
    if (def_.points.empty()) return 1;
    const CtyMatch me = country(my_call);
    const CtyMatch them = country(call);
    const auto holds = [&](PointsRule::Condition c) {
        switch (c) {
            case PointsRule::kAnyContact:
                return true;
            case PointsRule::kSameCountry:
                // Compares prefixes, which can be guessed from the calls' shapes, so the country
                // conditions still work without the country file.
                return country_prefix(my_call) == country_prefix(call);
            case PointsRule::kOtherCountry:
                return country_prefix(my_call) != country_prefix(call);
            case PointsRule::kSameContinent:
                // Continents and zones need both calls in the country table. If either is unknown,
                // the same and the other continent are both false, and the contact falls to a
                // later rule.
                return me && them && me.country->continent == them.country->continent;
            case PointsRule::kOtherContinent:
                return me && them && me.country->continent != them.country->continent;
            case PointsRule::kSameCqZone:
                return me && them && me.cq_zone == them.cq_zone;
            case PointsRule::kSameItuZone:
                return me && them && me.itu_zone == them.itu_zone;
            case PointsRule::kMeNorthAmerica:
                return at_place(Place{Place::kNorthAmerica, 0, {}}, my_call);
            case PointsRule::kStationWve:
                return at_place(Place{Place::kWve, 0, {}}, call);
            case PointsRule::kStationDx:
                return at_place(Place{Place::kDx, 0, {}}, call);
        }
        return false;
    };
    // The first rule whose conditions all hold decides, so narrow rules must stand before wide
    // ones. With same country at 0 points before any contact at 1, a contact within the country
    // gives 0; the other way round it would give 1. A rule without conditions matches everything.
    for (const PointsRule& rule : def_.points)
        if (std::all_of(rule.when.begin(), rule.when.end(), holds)) return rule.points;
    return 0;
}

// Keeps two tallies in one pass: what the log claims, worked out from the calls and copies as
// logged, and what is verified, worked out from the true call and exchange.
LogScore ContestRules::score(const std::string& my_call, const std::vector<ScoredContact>& log) const {
    LogScore s;
    std::vector<std::set<std::string>> claimed(def_.multipliers.size());
    std::vector<std::set<std::string>> verified(def_.multipliers.size());
    std::set<std::string> worked;
    for (const ScoredContact& c : log) {
        ContactScore cs;
        const std::string call = upper_ascii_copy(c.logged_call);
        // A call logged twice scores once.
        const bool dupe = !worked.insert(call).second;
        // Points follow the call as logged, even when it is wrong; the verified sum leaves such a
        // contact out below.
        cs.points = dupe ? 0 : points_for(my_call, call);
        const Judgement j = judge(c.truth, c.copy);
        const bool call_right = call == upper_ascii_copy(c.true_call);
        // A wrong call hides any mistake in the exchange, since one fault is named per contact.
        cs.miscopied = !call_right ? "call" : j.accepted ? "" : j.miscopied;
        // A duplicate that was copied rightly has no fault to name but is still not verified.
        cs.verified = cs.miscopied.empty() && !dupe;
        s.raw_points += cs.points;
        if (cs.verified) s.verified_points += cs.points;
        for (std::size_t m = 0; m < def_.multipliers.size() && !dupe; ++m) {
            const MultiplierSpec& spec = def_.multipliers[m];
            // Gives the text that counts as one multiplier; equal texts count once. It is called
            // with the logged call and copied values for the claim, and with the true ones for the
            // verified tally. Empty means that the contact gives no multiplier.
            const auto key = [&](const std::string& the_call, const std::vector<FieldValue>& values) {
                switch (spec.kind) {
                    case MultiplierSpec::kCountry:
                        return country_prefix(the_call);
                    case MultiplierSpec::kPrefix:
                        return wpx_prefix(the_call);
                    case MultiplierSpec::kContinent: {
                        const CtyMatch m2 = country(the_call);
                        return m2 ? m2.country->continent : std::string();
                    }
                    case MultiplierSpec::kEachCall:
                        return the_call;
                    case MultiplierSpec::kField:
                        break;
                }
                for (const FieldValue& v : values) {
                    if (v.name != spec.field || v.value.empty()) continue;
                    const FieldSpec* f = def_.field(v.name);
                    // Brings different ways of typing one number together, so "05", "T5" and "5"
                    // are a single multiplier.
                    std::string value = f && numeric_kind(f->kind) ? uncut(v.value) : v.value;
                    if (f && numeric_kind(f->kind) && all_digits(value))
                        value = std::string(without_leading_zeros(value));
                    // Groups numbers by whole division: with a bucket of 10, 52 and 57 both become
                    // "5" and 60 becomes "6". The limit of nine digits keeps the conversion in
                    // range; longer numbers stay as they are.
                    if (spec.bucket > 0 && all_digits(value) && value.size() < 10)
                        value = std::to_string(std::stoll(value) / spec.bucket);
                    return value;
                }
                return std::string();
            };
            // The claim counts even if the copy was rejected, with whatever value the judging gave
            // the field.
            const std::string k = key(call, j.copied);
            if (!k.empty()) claimed[m].insert(k);
            if (cs.verified) {
                const std::string v = key(c.true_call, c.truth.fields);
                if (!v.empty()) verified[m].insert(v);
            }
        }
        s.contacts.push_back(cs);
    }
    for (std::size_t m = 0; m < claimed.size(); ++m) {
        s.claimed_multipliers += static_cast<int>(claimed[m].size());
        s.verified_multipliers += static_cast<int>(verified[m].size());
    }
    // A contest without multipliers scores its points alone. One that has them but where none was
    // earned scores zero.
    const bool with_multipliers = !def_.multipliers.empty();
    // Widened before multiplying, so that a large log does not overflow an int.
    s.claimed_score = static_cast<long long>(s.raw_points) * (with_multipliers ? s.claimed_multipliers : 1);
    s.verified_score = static_cast<long long>(s.verified_points) * (with_multipliers ? s.verified_multipliers : 1);
    return s;
}
