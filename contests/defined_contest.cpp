/*
 * Runs one contest for the simulator, holding what each recently drawn station was to send and a
 * log of the contacts made. draw_exchange has to come before the other calls about a station: it
 * stores the drawn station under the call in upper case, and accepted, question, copy and
 * log_fields find it there through station, giving false or empty text for a call that is not
 * held. Drawing, judging and scoring are left to ContestRules, and this code converts between Text
 * and UTF-8 on the way. Logged contacts are copies, so the score does not need the stations to be
 * still remembered.
 */
#include "contests/defined_contest.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>

#include "contest/draw_station_call.h"

namespace {

// Enough for the station being worked and a pile-up's callers.
constexpr std::size_t kStationsKept = 256;

// Different kinds may share a word, as serial and member do with "Nr", and exchange_words then
// shows it once at a place. The empty word of kText makes it use the field's own name instead.
const char* word_for(FieldKind kind) {
    switch (kind) {
        case FieldKind::kReport: return "RST";
        case FieldKind::kSerial: return "Nr";
        case FieldKind::kCqZone:
        case FieldKind::kItuZone: return "Zone";
        case FieldKind::kState: return "State";
        case FieldKind::kSection: return "Sect";
        case FieldKind::kName: return "Name";
        case FieldKind::kMember: return "Nr";
        case FieldKind::kPower: return "Pwr";
        case FieldKind::kPrecedence: return "Prec";
        case FieldKind::kCheck: return "Ck";
        case FieldKind::kClass: return "Class";
        case FieldKind::kPark: return "Park";
        case FieldKind::kCall: return "Call";
        case FieldKind::kCounty: return "County";
        case FieldKind::kText: return "";
    }
    // Reached only by a value outside the enum; with no default in the switch, a compiler can warn
    // when a new kind has no word.
    return "";
}

}  // namespace

// Relies on each name in the exchange and the forms being a known field, since the lookup is not
// tested for null; the definition reader refuses other names.
std::string exchange_words(const ContestDefinition& d) {
    // Word by word, the words of every form at that place: "Nr State/County".
    std::vector<std::vector<std::string>> places;
    const auto add_form = [&](const std::vector<std::string>& fields) {
        std::size_t at = 0;
        for (const std::string& name : fields) {
            const FieldSpec* f = d.field(name);
            // With a required list only its fields count, and a report on that list is shown too.
            // Without one, reports and the station's call are dropped.
            const bool wanted = d.required.empty()
                                    ? f->kind != FieldKind::kReport && f->kind != FieldKind::kCall
                                    : std::find(d.required.begin(), d.required.end(), name) != d.required.end();
            if (!wanted) continue;
            std::string word = word_for(f->kind);
            if (word.empty()) {
                word = name;
                word[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(word[0])));
            }
            if (places.size() <= at) places.emplace_back();
            // The same word from two forms is written once, so exchange "rst nr" and form "rst
            // state" give "Nr/State", while two forms with serials give just "Nr".
            if (std::find(places[at].begin(), places[at].end(), word) == places[at].end())
                places[at].push_back(word);
            // Moves on only for wanted fields, so a skipped report leaves no gap and the words
            // after it line up across forms.
            ++at;
        }
    };
    add_form(d.exchange);
    for (const ExchangeForm& form : d.forms) add_form(form.fields);
    std::string out;
    for (const auto& words : places) {
        out += out.empty() ? "" : " ";
        for (std::size_t i = 0; i < words.size(); ++i) out += (i ? "/" : "") + words[i];
    }
    return out;
}

DefinedContest::DefinedContest(std::shared_ptr<const ContestRules> rules, std::function<Text()> my_call)
    : rules_(std::move(rules)), my_call_(std::move(my_call)) {}

// The pointer leads into the map and holds only until that call is forgotten by a later
// draw_exchange.
const DrawnStation* DefinedContest::station(const Text& call) const {
    const auto it = stations_.find(text_to_utf8(upper_ascii(call)));
    return it == stations_.end() ? nullptr : &it->second;
}

Text DefinedContest::draw_call(RandomSource& random, int pool_choice, std::u16string_view my_call) {
    const auto from_pools = [&] { return text_to_utf8(draw_station_call(random, pool_choice, 0, my_call)); };
    std::string call;
    // Never the operator's own call: a list as long as the call list holds it once.
    for (int tries = 0; tries < 20; ++tries) {
        // The number of tries is bounded because a source holding nothing but the operator's call
        // would repeat it for ever; after 20 the pools are asked instead.
        call = rules_->draw_call(random, from_pools);
        if (!same_text_ignoring_case(text_from_utf8(call), my_call)) break;
    }
    if (same_text_ignoring_case(text_from_utf8(call), my_call)) call = from_pools();
    return text_from_utf8(call);
}

Text DefinedContest::draw_exchange(RandomSource& random, const Text& call, const Text& serial) {
    const std::string key = text_to_utf8(upper_ascii(call));
    DrawnStation s = rules_->draw_station(random, key, text_to_utf8(serial));
    // Taken before the station is moved into the map, which would leave s.sent unspecified.
    const Text sent = text_from_utf8(s.sent);
    // A call drawn again replaces its station but is not queued twice, so the map and the queue
    // hold the same calls and each front entry erases exactly one station.
    if (stations_.insert_or_assign(key, std::move(s)).second) drawn_order_.push_back(key);
    // The oldest goes, never all at once: a pile-up's callers, drawn last, stay known.
    while (stations_.size() > kStationsKept) {
        stations_.erase(drawn_order_.front());
        drawn_order_.pop_front();
    }
    return sent;
}

bool DefinedContest::accepted(const Text& call, const Text& entry) const {
    const DrawnStation* s = station(call);
    return s && rules_->judge(*s, text_to_utf8(entry)).accepted;
}

// Asks again only when the copy has as many words as were sent; otherwise the text is empty. With
// question "NR IS" and sent "5NN 14" it reads "NR IS 5NN 14 5NN 14  QSL?" between spaces.
Text DefinedContest::question(const Text& call, const Text& entry) const {
    const DrawnStation* s = station(call);
    if (!s || !rules_->judge(*s, text_to_utf8(entry)).as_many_words) return {};
    const Text sent = text_from_utf8(s->sent);
    return u"  " + text_from_utf8(rules_->definition().question) + u" " + sent + u" " + sent + u"  QSL? ";
}

Text DefinedContest::copy(const Text& call) const {
    const DrawnStation* s = station(call);
    return s ? text_from_utf8(rules_->copy_of(*s)) : Text();
}

Text DefinedContest::exchange_caption() const {
    const std::string words = exchange_words(rules_->definition());
    return text_from_utf8(words.empty() ? std::string("Exchange >") : words + " >");
}

Text DefinedContest::log_fields(const Text& call) const {
    const DrawnStation* s = station(call);
    std::string out;
    if (s)
        for (const FieldValue& f : s->fields) out += " " + f.value;
    return text_from_utf8(out);
}

// A call that is not remembered adds nothing to the log, yet on_logged still runs and the panel
// text is still returned.
Text DefinedContest::contact_logged(const Text& logged_call, const Text& call, const Text& entry) {
    if (const DrawnStation* s = station(call)) {
        const std::string logged = text_to_utf8(upper_ascii(logged_call));
        const std::string c = text_to_utf8(upper_ascii(call));
        // Cabrillo logs are kept in UTC.
        const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
        std::tm utc{};
        gmtime_r(&now, &utc);
        char when[32];
        std::strftime(when, sizeof when, "%Y-%m-%d %H%M", &utc);
        // The station is copied in, so forgetting or redrawing it later leaves this contact as it
        // was. The push comes before on_logged, so a listener that asks for the score gets this
        // contact counted.
        log_.push_back({when, logged, c, *s, text_to_utf8(entry)});
    }
    if (on_logged) on_logged();
    return panel_text();
}

Text DefinedContest::operator_exchange(const Text& serial) const {
    std::vector<FieldValue> values = my_values_;
    // A call the operator sends (Sweepstakes has it) is their own unless they gave one.
    const Text my_call = upper_ascii(my_call_ ? my_call_() : Text());
    // Works on a copy of the operator's values, so a call filled in here follows later changes of
    // the operator's call.
    for (const std::string& name : rules_->definition().mine) {
        if (rules_->definition().field(name)->source != FieldSource::kCall) continue;
        const bool given = std::any_of(values.begin(), values.end(), [&](const FieldValue& v) {
            return v.name == name && !v.value.empty();
        });
        if (!given && !my_call.empty()) values.push_back({name, text_to_utf8(my_call)});
    }
    return text_from_utf8(rules_->operator_exchange(values, text_to_utf8(serial)));
}

// Scores the whole log anew with the call as it stands now, so changing the call can change the
// points of earlier contacts.
LogScore DefinedContest::score() const {
    return rules_->score(text_to_utf8(upper_ascii(my_call_ ? my_call_() : Text())), log_);
}

Text DefinedContest::panel_text() const {
    const LogScore s = score();
    std::string how = std::to_string(s.raw_points) + " pts";
    // Without multipliers the bracket reads "(12 pts)"; with them, "(12 pts x 4 mults)".
    if (!rules_->definition().multipliers.empty())
        how += " x " + std::to_string(s.claimed_multipliers) + " mults";
    return text_from_utf8(" " + rules_->definition().title + ": claimed " +
                          std::to_string(s.claimed_score) + " (" + how + ") ");
}
