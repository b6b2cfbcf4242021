#pragma once
// A contest definition in use by the one-station simulator: it draws each station from
// the definition, judges and logs the operator's copies by it and keeps the score of
// the session's log.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "contest/defined_exchange.h"
#include "contests/contest_rules.h"

class DefinedContest final : public DefinedExchange {
  public:
    // my_call: the operator's call as it stands when a contact is scored.
    DefinedContest(std::shared_ptr<const ContestRules> rules, std::function<Text()> my_call);

    Text draw_call(RandomSource& random, int pool_choice, std::u16string_view my_call) override;
    Text draw_exchange(RandomSource& random, const Text& call, const Text& serial) override;
    bool accepted(const Text& call, const Text& entry) const override;
    Text question(const Text& call, const Text& entry) const override;
    Text copy(const Text& call) const override;
    Text exchange_caption() const override;
    Text log_fields(const Text& call) const override;
    Text contact_logged(const Text& logged_call, const Text& call, const Text& entry) override;
    int period_minutes() const override { return rules_->definition().period_minutes; }
    Text operator_exchange(const Text& serial) const override;

    // The operator's own values for the fields they send (the definition's defaults
    // stand for those not given).
    void set_my_values(std::vector<FieldValue> values) { my_values_ = std::move(values); }

    // Told after each contact is logged (the Contests window shows the score).
    std::function<void()> on_logged;

    const ContestRules& rules() const { return *rules_; }
    const std::vector<ScoredContact>& log() const { return log_; }
    // What the station `call` was drawn to send, while it is remembered; null else.
    const DrawnStation* drawn(const Text& call) const { return station(call); }
    LogScore score() const;
    // The contest panel's text: the contest's title and the claimed score.
    Text panel_text() const;

  private:
    const DrawnStation* station(const Text& call) const;

    std::shared_ptr<const ContestRules> rules_;
    std::function<Text()> my_call_;
    // What each recent station was drawn to send, by call.
    std::map<std::string, DrawnStation> stations_;
    // Their calls, the oldest first: the oldest is forgotten when too many are kept.
    std::deque<std::string> drawn_order_;
    std::vector<ScoredContact> log_;
    std::vector<FieldValue> my_values_;
};

// The words a label asks for the fields of the usual exchange with ("Nr Prec Ck Sect").
std::string exchange_words(const ContestDefinition& definition);
