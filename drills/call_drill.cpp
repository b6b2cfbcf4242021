/*
 * Runs a drill in copying calls whose speed follows the operator. next_call draws several
 * candidates and picks one by weight, then answer judges what was typed, passes it to the weakness
 * model and moves the speed one step up or down within its limits. BestScores keeps a short list
 * of scores, highest first.
 */
#include "drills/call_drill.h"

#include <algorithm>

#include "contest/draw_station_call.h"
#include "drills/weighted_draw.h"

int call_points(std::u16string_view call, int wpm) {
    return static_cast<int>(call.size()) * std::max(wpm, 0);
}

CallDrill::CallDrill(RandomSource& random, WeaknessModel& weights,
                     std::span<const std::u16string_view> pool, int start_wpm)
    : random_(random),
      weights_(weights),
      pool_(pool),
      wpm_(std::clamp(start_wpm, kLowestWpm, kHighestWpm)),
      top_wpm_(wpm_) {}

Text CallDrill::draw_candidate() {
    if (pool_.empty()) return {};
    return randomise_call_tail(
        random_, pool_[random_.random_below(static_cast<std::uint32_t>(pool_.size()))]);
}

const Text& CallDrill::next_call() {
    call_.clear();
    repeat_left_ = true;
    if (finished()) return call_;
    std::vector<Text> candidates;
    std::vector<std::uint32_t> units;
    for (int k = 0; k < kCandidates; ++k) {
        candidates.push_back(draw_candidate());
        double weakest = 0;
        // A call counts by its heaviest single character; the weights are not added up over its
        // length.
        for (char16_t ch : candidates.back()) weakest = std::max(weakest, weights_.draw_weight(ch));
        units.push_back(draw_units(weakest));
    }
    call_ = candidates[draw_index(random_, units)];
    return call_;
}

CallDrill::Judged CallDrill::answer(std::u16string_view typed_in, double seconds) {
    Judged j;
    const Text typed = upper_ascii(trim(typed_in));
    if (typed == u"?") {
        // One repeat is granted per call. Asking is not an answer, so score, speed and weights
        // stay as they are.
        j.outcome = repeat_left_ ? Outcome::kRepeat : Outcome::kNoRepeatLeft;
        repeat_left_ = false;
        return j;
    }
    j.answer = {DrillKind::kCall, 0, call_, typed, std::max(seconds, 0.0), wpm_};
    weights_.learn(j.answer);
    ++answered_;
    if (typed == call_) {
        j.outcome = Outcome::kRight;
        // Points use the speed before the step up below, so the order matters: six characters at
        // 30 wpm give 180.
        j.points = call_points(call_, wpm_);
        score_ += j.points;
        ++right_;
        wpm_ = std::min(wpm_ + 1, kHighestWpm);
        top_wpm_ = std::max(top_wpm_, wpm_);
    } else {
        j.outcome = Outcome::kWrong;
        wpm_ = std::max(wpm_ - 1, kLowestWpm);
    }
    return j;
}

int BestScores::add(int score) {
    // An equal score goes after those already there: adding 50 to 70, 50, 40 gives place 3, if
    // kKept leaves room for it.
    const auto at = std::upper_bound(scores_.begin(), scores_.end(), score, std::greater<>());
    const auto place = static_cast<std::size_t>(at - scores_.begin());
    if (place >= kKept) return 0;
    scores_.insert(at, score);
    if (scores_.size() > kKept) scores_.pop_back();
    return static_cast<int>(place) + 1;
}
