#include "contests/cabrillo.h"

#include "contests/text_parts.h"

std::string cabrillo_text(const ContestRules& rules, const CabrilloLog& log,
                          const std::vector<ScoredContact>& contacts) {
    const ContestDefinition& d = rules.definition();
    const LogScore score = rules.score(log.my_call, contacts);
    std::string out;
    const auto line = [&out](const std::string& text) { out += text + "\r\n"; };
    line("START-OF-LOG: 3.0");
    line("CREATED-BY: " + log.created_by);
    line("CONTEST: " + (d.cabrillo.empty() ? upper_ascii_copy(d.id) : d.cabrillo));
    line("CALLSIGN: " + upper_ascii_copy(log.my_call));
    line("CATEGORY-OPERATOR: SINGLE-OP");
    line("CATEGORY-MODE: CW");
    line("CATEGORY-BAND: 20M");
    line("CLAIMED-SCORE: " + std::to_string(score.claimed_score));
    line("SOAPBOX: worked in a simulator, " + d.title);
    // A call sent as part of the exchange (Sweepstakes) is not written again: the line
    // holds both calls already, and the sponsors' templates have no column for it.
    const auto is_call = [&d](const std::string& name) {
        const FieldSpec* f = d.field(name);
        return f != nullptr && f->kind == FieldKind::kCall;
    };
    int n = 0;
    for (const ScoredContact& c : contacts) {
        ++n;
        std::string q = "QSO: " + std::to_string(log.frequency_khz) + " CW " + c.utc + " " +
                        upper_ascii_copy(log.my_call);
        // The operator's exchange, with the contact's number for a serial.
        for (const FieldValue& v : rules.operator_values(log.my_exchange, std::to_string(n)))
            if (!is_call(v.name)) q += " " + upper_ascii_copy(v.value);
        q += " " + upper_ascii_copy(c.logged_call);
        // The station's fields as copied, in the order sent; a field the copy left out
        // (a report nobody types) as the station sent it.
        const Judgement j = rules.judge(c.truth, c.copy);
        for (std::size_t i = 0; i < c.truth.fields.size(); ++i) {
            if (is_call(c.truth.fields[i].name)) continue;
            const std::string& copied = i < j.copied.size() ? j.copied[i].value : std::string();
            q += " " + upper_ascii_copy(copied.empty() ? c.truth.fields[i].value : copied);
        }
        line(q);
    }
    line("END-OF-LOG:");
    return out;
}
