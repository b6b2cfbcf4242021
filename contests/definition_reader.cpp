/*
 * Turns the TOML text of a contest into a ContestDefinition, or into a single problem with its
 * line and reason. read_definition parses the text and passes the root table to read_table, which
 * works in a fixed order: the call history path first, since calls and fields may depend on it,
 * then the fields, since exchanges, forms, judging, the operator's part and multipliers name them.
 * A helper that meets something unacceptable throws Refused, and read_definition catches it, so
 * reading stops at the first problem and no half-read definition comes out.
 */
#include "contests/definition_reader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <toml++/toml.h>

#include "contests/text_parts.h"
#include "keyer/file_bytes.h"

namespace {

// Carries a problem from whichever helper found it straight up to read_definition, so the helpers
// in between need no error returns.
struct Refused {
    std::size_t line;
    std::string reason;
};

// toml++ counts lines from 1, which leaves 0 free to mean "no line" in DefinitionProblem::message.
std::size_t line_of(const toml::node& node) {
    return node.source().begin.line;
}

// It does not return, so callers can use a pointer or optional right after the test that calls it,
// and functions like text_of may end on it without a return.
[[noreturn]] void refuse(const toml::node& at, std::string reason) {
    throw Refused{line_of(at), std::move(reason)};
}

// The size must match the number of rows: a size too large would leave rows with a null name,
// which the search in read_field would compare as a string.
const std::array<std::pair<const char*, FieldKind>, 16> kKinds = {{
    {"report", FieldKind::kReport},   {"serial", FieldKind::kSerial},
    {"cq_zone", FieldKind::kCqZone},  {"itu_zone", FieldKind::kItuZone},
    {"state", FieldKind::kState},     {"section", FieldKind::kSection},
    {"name", FieldKind::kName},       {"member", FieldKind::kMember},
    {"power", FieldKind::kPower},     {"precedence", FieldKind::kPrecedence},
    {"check", FieldKind::kCheck},     {"class", FieldKind::kClass},
    {"park", FieldKind::kPark},       {"call", FieldKind::kCall},
    {"county", FieldKind::kCounty},   {"text", FieldKind::kText},
}};

// A name found here can still be refused, because source_fits decides afterwards whether it suits
// the field's kind.
const std::array<std::pair<const char*, FieldSource>, 8> kSources = {{
    {"fixed", FieldSource::kFixed},
    {"list", FieldSource::kList},
    {"range", FieldSource::kRange},
    {"serial", FieldSource::kSerial},
    {"country", FieldSource::kCountry},
    {"district", FieldSource::kDistrict},
    {"history", FieldSource::kHistory},
    {"call", FieldSource::kCall},
}};

// Works on any array of name and value pairs and lists the names in table order, as in "fixed,
// list, range", so a message offers exactly what the search accepts.
template <class Table>
std::string names_of(const Table& table) {
    std::string out;
    for (const auto& [name, value] : table) out += (out.empty() ? "" : ", ") + std::string(name);
    return out;
}

// Stops a misspelt key from passing unnoticed while the default stays in force. The text in where
// ends the message and is empty for the root table.
void only_keys(const toml::table& t, std::initializer_list<std::string_view> allowed,
               const std::string& where) {
    // toml++ keeps a table sorted by key, so of several unknown keys the first in that order is
    // reported, not the first in the file.
    for (const auto& [key, node] : t)
        if (std::find(allowed.begin(), allowed.end(), key.str()) == allowed.end())
            refuse(node, "unknown key \"" + std::string(key.str()) + "\"" + where);
}

// Lets a whole number stand without quotes: value = 599 becomes "599". TOML allows no leading
// zeros in a number, so "05" has to be quoted.
std::string text_of(const toml::node& node, const std::string& what) {
    if (const auto s = node.value_exact<std::string>()) return *s;
    if (const auto i = node.value_exact<std::int64_t>()) return std::to_string(*i);
    refuse(node, what + " must be a text");
}

// Stricter than text_of: used where a bare number can only be a mistake, such as a kind, a title
// or a column name.
std::string string_of(const toml::node& node, const std::string& what) {
    if (const auto s = node.value_exact<std::string>()) return *s;
    refuse(node, what + " must be a text in quotes");
}

// Both bounds are included. The exact lookup refuses 5.0 as well as "5", and the bounds given by
// the callers let the result be cast to int without loss.
std::int64_t int_of(const toml::node& node, const std::string& what, std::int64_t lo,
                    std::int64_t hi) {
    const auto v = node.value_exact<std::int64_t>();
    if (!v) refuse(node, what + " must be a whole number");
    if (*v < lo || *v > hi)
        refuse(node, what + " must be from " + std::to_string(lo) + " to " + std::to_string(hi));
    return *v;
}

double share_of(const toml::node& node, const std::string& what) {
    // The looser lookup takes whole numbers too, so a share may be written 1 as well as 1.0.
    const auto v = node.value<double>();
    // Written as a negated "within range" so that TOML's nan, for which each comparison is false,
    // is refused as well.
    if (!v || !(*v >= 0.0 && *v <= 1.0)) refuse(node, what + " must be a share from 0 to 1");
    return *v;
}

// With numbers_too, unquoted whole numbers are taken as texts, which suits zones and the like. An
// empty list is returned as it is; callers that need an entry test for that themselves.
std::vector<std::string> strings_of(const toml::node& node, const std::string& what,
                                    bool numbers_too = false) {
    const toml::array* a = node.as_array();
    if (!a) refuse(node, what + " must be a list in [ ]");
    std::vector<std::string> out;
    for (const toml::node& item : *a)
        out.push_back(numbers_too ? text_of(item, "each of " + what)
                                  : string_of(item, "each of " + what));
    return out;
}

// A word of an exchange: what a station can send in one piece of Morse.
void check_word(const toml::node& at, const std::string& word, const std::string& what) {
    // Small letters are refused, not converted, so a caller that wants to accept them must raise
    // the case first, as read_table does for the operator's defaults. A space is refused too,
    // which keeps each value a single word.
    if (word.empty() || word.size() > 24) refuse(at, what + " must be 1 to 24 characters");
    for (char c : word)
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' || c == '-'))
            refuse(at, what + " \"" + word + "\" may hold only capitals, digits, / and -");
}

void check_field_name(const toml::node& at, const ContestDefinition& d, const std::string& name,
                      const std::string& where) {
    // Can only be used once d.fields is filled; before that it would refuse each name.
    if (!d.field(name)) refuse(at, where + " names \"" + name + "\", which is no field");
}

// Serial numbers and calls are tied both ways: their sources serve only their own kind, and the
// default branch keeps those kinds from the other sources. A range of power values passes, for
// instance, but a range for a serial does not.
bool source_fits(FieldKind kind, FieldSource source) {
    switch (source) {
        case FieldSource::kSerial:
            return kind == FieldKind::kSerial;
        case FieldSource::kCall:
            return kind == FieldKind::kCall;
        case FieldSource::kDistrict:
            return kind == FieldKind::kState || kind == FieldKind::kSection;
        case FieldSource::kCountry:
            return kind == FieldKind::kCqZone || kind == FieldKind::kItuZone ||
                   kind == FieldKind::kState || kind == FieldKind::kText;
        default:
            return kind != FieldKind::kSerial && kind != FieldKind::kCall;
    }
}

// Reads kind and source first, then the options that any source may carry, then what the chosen
// source demands. has_history tells whether the definition names a call history, without which a
// history field is refused.
FieldSpec read_field(const std::string& name, const toml::node& node, bool has_history) {
    const toml::table* t = node.as_table();
    if (!t) refuse(node, "field \"" + name + "\" must be a table [fields." + name + "]");
    const std::string where = " in field \"" + name + "\"";
    only_keys(*t,
              {"kind", "source", "value", "values", "list_file", "low", "high", "prefix", "width",
               "cut", "cut_share", "column", "fit_share", "outside", "fallback"},
              where);
    FieldSpec f;
    f.name = name;
    f.line = line_of(node);
    const toml::node* kind = t->get("kind");
    if (!kind) refuse(node, "field \"" + name + "\" has no kind (one of " + names_of(kKinds) + ")");
    const std::string kind_name = string_of(*kind, "kind");
    const auto k = std::find_if(kKinds.begin(), kKinds.end(),
                                [&](const auto& p) { return kind_name == p.first; });
    if (k == kKinds.end())
        refuse(*kind, "unknown field kind \"" + kind_name + "\" (one of " + names_of(kKinds) + ")");
    f.kind = k->second;
    const toml::node* source = t->get("source");
    if (!source)
        refuse(node, "field \"" + name + "\" has no source (one of " + names_of(kSources) + ")");
    const std::string source_name = string_of(*source, "source");
    const auto s = std::find_if(kSources.begin(), kSources.end(),
                                [&](const auto& p) { return source_name == p.first; });
    if (s == kSources.end())
        refuse(*source,
               "unknown source \"" + source_name + "\" (one of " + names_of(kSources) + ")");
    f.source = s->second;
    // Tested before the source's own keys are read, so a mismatch is reported as such and not as a
    // missing value or range.
    if (!source_fits(f.kind, f.source))
        refuse(*source, "a " + kind_name + " field cannot come from source \"" + source_name + "\"");

    if (const toml::node* n = t->get("width")) f.width = static_cast<int>(int_of(*n, "width", 0, 8));
    if (const toml::node* n = t->get("cut")) {
        f.cut = string_of(*n, "cut");
        // T and O both stand for 0 and are both allowed here; nothing stops the two from appearing
        // together.
        for (char c : f.cut)
            if (std::string_view("TOANE").find(c) == std::string_view::npos)
                refuse(*n, "cut may hold only T and O (for 0), A (1), E (5) and N (9)");
    }
    if (const toml::node* n = t->get("cut_share")) f.cut_share = share_of(*n, "cut_share");
    if (const toml::node* n = t->get("fit_share")) f.fit_share = share_of(*n, "fit_share");
    if (const toml::node* n = t->get("outside")) {
        f.outside = string_of(*n, "outside");
        // The small-letter word "prefix" is a keyword for the country's prefix, so it has to
        // bypass check_word, which would refuse it. "DX" goes through the check like any other
        // word.
        if (f.outside != "prefix") check_word(*n, f.outside, "outside");
    }
    if (const toml::node* n = t->get("prefix")) {
        f.prefix = string_of(*n, "prefix");
        // An empty prefix means none and is allowed, though check_word would refuse an empty word.
        if (!f.prefix.empty()) check_word(*n, f.prefix, "prefix");
    }
    if (const toml::node* n = t->get("fallback")) {
        // Read for whatever source the field has, but demanded only for a history field below.
        f.fallback = strings_of(*n, "fallback", true);
        for (const std::string& v : f.fallback) check_word(*n, v, "fallback");
    }

    switch (f.source) {
        case FieldSource::kFixed: {
            const toml::node* v = t->get("value");
            if (!v) refuse(node, "field \"" + name + "\" comes from a fixed value but has no value");
            // Fixed fields keep their one value in values[0], so the list is never empty after
            // this.
            f.values = {text_of(*v, "value")};
            check_word(*v, f.values[0], "value");
            break;
        }
        case FieldSource::kList: {
            const toml::node* v = t->get("values");
            const toml::node* file = t->get("list_file");
            // Equal when both are given or both are missing; either way it is unclear where the
            // choices come from. Exactly one of them passes.
            if (!v == !file)
                refuse(node, "field \"" + name + "\" comes from a list: give values or list_file");
            if (v) {
                f.values = strings_of(*v, "values", true);
                if (f.values.empty()) refuse(*v, "values is empty");
                for (const std::string& value : f.values) check_word(*v, value, "each of values");
            } else {
                // Only the name is checked at this point; the file is not opened, so its words
                // have not been through check_word.
                f.list_file = string_of(*file, "list_file");
                // Only a file of the data folder: a bare name.
                if (f.list_file.empty() || f.list_file.find_first_of("/\\") != std::string::npos ||
                    f.list_file == "." || f.list_file == "..")
                    refuse(*file, "list_file must be the bare name of a file in the data folder");
            }
            break;
        }
        case FieldSource::kRange: {
            const toml::node* lo = t->get("low");
            const toml::node* hi = t->get("high");
            if (!lo || !hi) refuse(node, "field \"" + name + "\" comes from a range: give low and high");
            f.low = static_cast<int>(int_of(*lo, "low", 0, 99999999));
            f.high = static_cast<int>(int_of(*hi, "high", 0, 99999999));
            // Equal bounds are allowed and leave one number to draw, so low = 5 with high = 5
            // gives 5.
            if (f.low > f.high) refuse(*hi, "high must not be below low");
            break;
        }
        case FieldSource::kHistory: {
            const toml::node* c = t->get("column");
            if (!c) refuse(node, "field \"" + name + "\" comes from the call history: give column");
            // Raised to upper case, as parse_place does for "history:COLUMN", so both spell a
            // column the same way whatever the file uses.
            f.column = upper_ascii_copy(string_of(*c, "column"));
            if (f.column.empty()) refuse(*c, "column is empty");
            if (!has_history)
                refuse(*c, "field \"" + name + "\" comes from the call history, but no call_history is given");
            // A call the file does not hold still sends something.
            if (f.fallback.empty()) refuse(node, "field \"" + name + "\" comes from the call history: give fallback = [ ... ] for calls it does not hold");
            break;
        }
        default:
            break;
    }
    return f;
}

// Adds the line and the list of valid forms to a plain failure of parse_place; a new place word
// belongs in both.
Place place_of(const toml::node& node, const std::string& what) {
    Place p;
    const std::string text = string_of(node, what);
    if (!parse_place(text, p))
        refuse(node, what + " \"" + text +
                         "\" is no place (any, w_ve, dx, na, outside_na, district:N, history:COLUMN)");
    return p;
}

// Gives the names in the order written, which is the order of the exchange. At least one name is
// needed, and each must already be among d.fields.
std::vector<std::string> field_list(const toml::node& node, const ContestDefinition& d,
                                    const std::string& what) {
    std::vector<std::string> names = strings_of(node, what);
    if (names.empty()) refuse(node, what + " is empty");
    // The longest exchange in use has five fields; judging a copy tries the words
    // against the fields in turn, which a few more still keep quick.
    if (names.size() > kMostExchangeFields)
        refuse(node, what + " has more than " + std::to_string(kMostExchangeFields) + " fields");
    for (const std::string& n : names) check_field_name(node, d, n, what);
    return names;
}

// Without a source the kind stays kPools. read_table must have read call_history before calling
// this, because a history source is tested against it.
void read_calls(const toml::table& t, ContestDefinition& d) {
    only_keys(t, {"source", "pool", "where", "favour", "favour_share"}, " in [calls]");
    if (const toml::node* n = t.get("source")) {
        const std::string s = string_of(*n, "source");
        if (s == "scp")
            d.calls.kind = CallSource::kScp;
        else if (s == "pools")
            d.calls.kind = CallSource::kPools;
        else if (s == "history")
            d.calls.kind = CallSource::kHistory;
        else
            refuse(*n, "calls come from scp, pools or history, not \"" + s + "\"");
        if (d.calls.kind == CallSource::kHistory && d.call_history.empty())
            refuse(*n, "calls come from the call history, but no call_history is given");
    }
    // Accepted with any source, not just "pools", because the pool also serves as the fallback of
    // the others.
    if (const toml::node* n = t.get("pool")) d.calls.pool = static_cast<int>(int_of(*n, "pool", 0, 3));
    if (const toml::node* n = t.get("where")) d.calls.where = place_of(*n, "where");
    if (const toml::node* n = t.get("favour")) d.calls.favour = place_of(*n, "favour");
    if (const toml::node* n = t.get("favour_share")) d.calls.favour_share = share_of(*n, "favour_share");
}

// Takes the node as well as the word, so that a word out of a list is reported at the line of its
// "when".
PointsRule::Condition condition_of(const toml::node& at, const std::string& word) {
    static const std::array<std::pair<const char*, PointsRule::Condition>, 10> conditions = {{
        {"any", PointsRule::kAnyContact},
        {"same_country", PointsRule::kSameCountry},
        {"other_country", PointsRule::kOtherCountry},
        {"same_continent", PointsRule::kSameContinent},
        {"other_continent", PointsRule::kOtherContinent},
        {"same_cq_zone", PointsRule::kSameCqZone},
        {"same_itu_zone", PointsRule::kSameItuZone},
        {"me_na", PointsRule::kMeNorthAmerica},
        {"w_ve", PointsRule::kStationWve},
        {"dx", PointsRule::kStationDx},
    }};
    for (const auto& [name, c] : conditions)
        if (word == name) return c;
    refuse(at, "unknown condition \"" + word + "\" (one of " + names_of(conditions) + ")");
}

// Both parts are optional. It must run after the fields are read, since a multiplier may name one,
// and rules and multipliers keep the order of the file.
void read_score(const toml::table& t, ContestDefinition& d) {
    only_keys(t, {"points", "multipliers"}, " in [score]");
    if (const toml::node* n = t.get("points")) {
        const toml::array* rules = n->as_array();
        if (!rules) refuse(*n, "points must be [[score.points]] tables");
        for (const toml::node& r : *rules) {
            const toml::table* rt = r.as_table();
            if (!rt) refuse(r, "each [[score.points]] must be a table");
            only_keys(*rt, {"when", "points"}, " in [[score.points]]");
            PointsRule rule;
            rule.line = line_of(r);
            const toml::node* p = rt->get("points");
            if (!p) refuse(r, "a points rule needs points");
            rule.points = static_cast<int>(int_of(*p, "points", 0, 1000));
            // A rule without "when" keeps an empty list of conditions, and as all of them must
            // hold, it fits any contact.
            if (const toml::node* w = rt->get("when")) {
                // One condition may be written as a bare text: when = "dx" gives the same rule as
                // when = ["dx"].
                if (w->is_string())
                    rule.when = {condition_of(*w, *w->value<std::string>())};
                else
                    for (const std::string& c : strings_of(*w, "when")) rule.when.push_back(condition_of(*w, c));
            }
            d.points.push_back(rule);
        }
    }
    if (const toml::node* n = t.get("multipliers")) {
        const toml::array* list = n->as_array();
        if (!list) refuse(*n, "multipliers must be a list in [ ]");
        for (const toml::node& m : *list) {
            MultiplierSpec spec;
            spec.line = line_of(m);
            std::string field;
            // A multiplier is either a bare name or a table; the table form is there for bucket,
            // as in { field = "nr", bucket = 100 }.
            if (const toml::table* mt = m.as_table()) {
                only_keys(*mt, {"field", "bucket"}, " in a multiplier");
                const toml::node* f = mt->get("field");
                if (!f) refuse(m, "a multiplier table needs field");
                field = string_of(*f, "field");
                if (const toml::node* b = mt->get("bucket"))
                    spec.bucket = static_cast<int>(int_of(*b, "bucket", 1, 1000000));
            } else {
                field = string_of(m, "each multiplier");
            }
            // These four words are tested before the field names, so a field called "country" or
            // "prefix" cannot be reached as a multiplier.
            if (field == "country") {
                spec.kind = MultiplierSpec::kCountry;
            } else if (field == "prefix") {
                spec.kind = MultiplierSpec::kPrefix;
            } else if (field == "continent") {
                spec.kind = MultiplierSpec::kContinent;
            } else if (field == "each_call") {
                spec.kind = MultiplierSpec::kEachCall;
            } else {
                check_field_name(m, d, field, "a multiplier");
                spec.field = field;
            }
            // A bucket of 0 means none was given, since int_of accepts nothing below 1 for it; any
            // other value with a non-field kind is refused.
            if (spec.kind != MultiplierSpec::kField && spec.bucket)
                refuse(m, "bucket counts ranges of a field's numbers, not of " + field);
            // Countries, prefixes and continents need the country file, while each_call and fields
            // set nothing here; a field's own source is looked at in read_table.
            if (spec.kind != MultiplierSpec::kField && spec.kind != MultiplierSpec::kEachCall)
                d.needs_country_file = true;
            d.multipliers.push_back(spec);
        }
    }
}

// Takes the parts by dependency, not by their order in the file, so the tables of a definition may
// stand in any order.
ContestDefinition read_table(const toml::table& root, const std::string& id, const std::string& file) {
    only_keys(root,
              {"title", "description", "cabrillo", "period_minutes", "calls", "call_history", "fields",
               "exchange", "forms", "judge", "operator", "score"},
              "");
    ContestDefinition d;
    d.id = id;
    d.file = file;
    const toml::node* title = root.get("title");
    if (!title) throw Refused{1, "the definition has no title"};
    d.title = string_of(*title, "title");
    // A title of blanks alone counts as empty.
    if (trim_view(d.title).empty() || d.title.find('\n') != std::string::npos)
        refuse(*title, "title must be one line of text");
    if (const toml::node* n = root.get("description")) {
        d.description = string_of(*n, "description");
        if (d.description.find('\n') != std::string::npos) refuse(*n, "description must be one line");
    }
    if (const toml::node* n = root.get("cabrillo")) {
        d.cabrillo = string_of(*n, "cabrillo");
        // Cabrillo names therefore follow the rules of an exchange word: capitals, digits, / and
        // -, up to 24 characters.
        check_word(*n, d.cabrillo, "cabrillo");
    }
    if (const toml::node* n = root.get("period_minutes"))
        d.period_minutes = static_cast<int>(int_of(*n, "period_minutes", 1, 10080));
    if (const toml::node* n = root.get("call_history")) {
        d.call_history = string_of(*n, "call_history");
        // Kept because the history file is not opened here, so a later problem with it can still
        // be reported at this line.
        d.call_history_line = line_of(*n);
        if (d.call_history.empty()) refuse(*n, "call_history is empty");
    }
    if (const toml::node* n = root.get("calls")) {
        const toml::table* t = n->as_table();
        if (!t) refuse(*n, "calls must be a table [calls]");
        read_calls(*t, d);
    }
    const toml::node* fields = root.get("fields");
    // Also refuses a "fields" that is no table or an empty one, since the exchange below needs at
    // least one field to name.
    if (!fields || !fields->as_table() || fields->as_table()->empty())
        throw Refused{fields ? line_of(*fields) : 1, "the definition has no [fields.NAME] table"};
    // The fields come out sorted by name because toml++ sorts its tables, so their place in
    // d.fields says nothing about the order in which they are sent; d.exchange and the forms give
    // that.
    for (const auto& [key, node] : *fields->as_table())
        d.fields.push_back(read_field(std::string(key.str()), node, !d.call_history.empty()));

    const toml::node* exchange = root.get("exchange");
    if (!exchange) throw Refused{1, "the definition has no exchange = [ fields ]"};
    d.exchange = field_list(*exchange, d, "exchange");
    if (const toml::node* n = root.get("forms")) {
        const toml::array* forms = n->as_array();
        if (!forms) refuse(*n, "forms must be [[forms]] tables");
        for (const toml::node& f : *forms) {
            const toml::table* ft = f.as_table();
            if (!ft) refuse(f, "each [[forms]] must be a table");
            only_keys(*ft, {"from", "share", "exchange"}, " in [[forms]]");
            // Starts as any place with a share of 1.0, so a form giving only its exchange fits
            // wherever it is tried. Forms stay in file order, which matters because the first that
            // fits applies.
            ExchangeForm form;
            form.line = line_of(f);
            if (const toml::node* from = ft->get("from")) form.from = place_of(*from, "from");
            if (const toml::node* s = ft->get("share")) form.share = share_of(*s, "share");
            const toml::node* ex = ft->get("exchange");
            if (!ex) refuse(f, "a form needs exchange = [ fields ]");
            form.fields = field_list(*ex, d, "exchange");
            if (form.from.kind == Place::kInHistory && d.call_history.empty())
                refuse(f, "a form from the call history needs call_history");
            d.forms.push_back(form);
        }
    }
    if (const toml::node* n = root.get("judge")) {
        const toml::table* t = n->as_table();
        if (!t) refuse(*n, "judge must be a table [judge]");
        only_keys(*t, {"required", "order", "question"}, " in [judge]");
        // When left out, required stays empty, which stands for all fields but reports. An empty
        // list in the file is refused by field_list, so it cannot be mistaken for that.
        if (const toml::node* r = t->get("required")) d.required = field_list(*r, d, "required");
        if (const toml::node* o = t->get("order")) {
            const std::string order = string_of(*o, "order");
            if (order != "any" && order != "sent") refuse(*o, "order is \"any\" or \"sent\"");
            // Order defaults to any; only "sent" turns it off.
            d.any_order = order == "any";
        }
        if (const toml::node* q = t->get("question")) d.question = string_of(*q, "question");
    }
    const toml::node* op = root.get("operator");
    if (!op || !op->as_table()) throw Refused{op ? line_of(*op) : 1, "the definition has no [operator] table"};
    const toml::table& ot = *op->as_table();
    const toml::node* mine = ot.get("exchange");
    if (!mine) refuse(*op, "[operator] needs exchange = [ fields ]");
    d.mine = field_list(*mine, d, "the operator's exchange");
    // Keys other than "exchange" are default values for the operator's fields. With exchange =
    // ["zone"], zone = 14 is stored as "14", while a key for a field the operator does not send is
    // refused.
    for (const auto& [key, node] : ot) {
        const std::string k(key.str());
        if (k == "exchange") continue;
        if (std::find(d.mine.begin(), d.mine.end(), k) == d.mine.end())
            refuse(node, "\"" + k + "\" is not in the operator's exchange");
        // Raised to upper case before the check, so a name default of "ann" passes as "ANN",
        // whereas values in a field table must already be in capitals.
        const std::string v = upper_ascii_copy(text_of(node, k));
        check_word(node, v, k);
        d.my_defaults.emplace_back(k, v);
    }
    if (const toml::node* n = root.get("score")) {
        const toml::table* t = n->as_table();
        if (!t) refuse(*n, "score must be a table [score]");
        read_score(*t, d);
    }
    // Set after all parts are read, and only ever switched on, so what read_score found for
    // multipliers stays.
    for (const FieldSpec& f : d.fields)
        if (f.source == FieldSource::kCountry || f.source == FieldSource::kDistrict)
            d.needs_country_file = true;
    // A rule needs the country file as soon as one condition is something other than "any", even
    // if "any" stands beside it.
    for (const PointsRule& r : d.points)
        for (PointsRule::Condition c : r.when)
            if (c != PointsRule::kAnyContact) d.needs_country_file = true;
    if (d.calls.kind == CallSource::kScp) d.needs_scp = true;
    // Here any place but "any" counts, including one from the call history.
    if (d.calls.where.kind != Place::kAny || d.calls.favour.kind != Place::kAny)
        d.needs_country_file = true;
    return d;
}

}  // namespace

// Gives "file:12: reason", or "file: reason" when line is 0, as for a file that could not be read.
std::string DefinitionProblem::message() const {
    return file + (line ? ":" + std::to_string(line) : std::string()) + ": " + reason;
}

// Matches whole words in small letters only. The place is reset first, so a failed call leaves it
// at kAny and not at its earlier value.
bool parse_place(std::string_view text, Place& place) {
    place = Place{};
    if (text == "any") return true;
    // The comma sets the kind and then returns true; the places below do the same.
    if (text == "w_ve") return place.kind = Place::kWve, true;
    if (text == "dx") return place.kind = Place::kDx, true;
    if (text == "na") return place.kind = Place::kNorthAmerica, true;
    if (text == "outside_na") return place.kind = Place::kOutsideNorthAmerica, true;
    // Exactly one digit may follow the nine characters of "district:", so "district:4" gives 4,
    // while "district:10" and "district:" are refused.
    if (text.substr(0, 9) == "district:" && text.size() == 10 && text[9] >= '0' && text[9] <= '9') {
        place.kind = Place::kDistrict;
        place.district = text[9] - '0';
        return true;
    }
    // A column name is needed after the colon, and whether the history file has such a column is
    // not known at this point.
    if (text.substr(0, 8) == "history:" && text.size() > 8) {
        place.kind = Place::kInHistory;
        place.column = upper_ascii_copy(text.substr(8));
        return true;
    }
    return false;
}

// Gives either the definition or the problem. The file name only labels messages and the
// definition; nothing is opened here.
DefinitionRead read_definition(std::string_view text, const std::string& id,
                               const std::string& file) {
    DefinitionRead out;
    out.problem.file = file;
    try {
        toml::table root = toml::parse(text, file);
        out.definition = read_table(root, id, file);
    } catch (const toml::parse_error& e) {
        // Text that is not TOML ends up here, with the parser's own line, before any of the checks
        // in read_table have run.
        out.definition.reset();
        out.problem.line = e.source().begin.line;
        out.problem.reason = "not TOML: " + std::string(e.description());
    } catch (const Refused& r) {
        out.definition.reset();
        out.problem.line = r.line;
        out.problem.reason = r.reason;
    }
    return out;
}

// The id is the file name without its last extension, so "sprint.toml" is known as "sprint";
// renaming the file therefore changes the id.
DefinitionRead read_definition_file(const std::string& path) {
    const std::filesystem::path p(path);
    const std::string file = p.filename().string();
    // Reading is capped at kMostDefinitionBytes, and the same limit goes to file_bytes_problem for
    // the wording of the reason.
    FileBytes bytes = read_file_bytes(path, kMostDefinitionBytes);
    if (bytes.outcome != FileBytes::Outcome::kRead) {
        DefinitionRead out;
        out.problem = {path, 0, file_bytes_problem(bytes, kMostDefinitionBytes)};
        return out;
    }
    DefinitionRead out = read_definition(bytes.bytes, p.stem().string(), path);
    if (out.definition) out.definition->file = path;
    return out;
}
