#pragma once
// Call-sign copying: 50 calls from the simulator's pools, each heard once (one
// repeat on request), the speed one wpm up for every call copied right and one down
// for every miss. A call copied right scores its length times its speed.
#include <span>
#include <string_view>
#include <vector>

#include "drills/drill_records.h"
#include "drills/weakness.h"
#include "keyer/random_source.h"

int call_points(std::u16string_view call, int wpm);

class CallDrill {
  public:
    static constexpr int kCalls = 50;
    static constexpr int kLowestWpm = 5;
    static constexpr int kHighestWpm = 75;
    // Calls drawn for each one played: the one played is picked among them in
    // proportion to the weakest character each contains.
    static constexpr int kCandidates = 6;

    CallDrill(RandomSource& random, WeaknessModel& weights,
              std::span<const std::u16string_view> pool, int start_wpm);

    // Draws the next call; empty once all 50 were answered.
    const Text& next_call();
    const Text& call() const { return call_; }
    int wpm() const { return wpm_; }

    enum class Outcome { kRepeat, kNoRepeatLeft, kRight, kWrong };
    struct Judged {
        Outcome outcome = Outcome::kWrong;
        int points = 0;
        DrillAnswer answer;  // for the history, when the call was answered
    };
    // "?" asks for the one repeat; anything else answers the call.
    Judged answer(std::u16string_view typed, double seconds);

    bool finished() const { return answered_ >= kCalls; }
    int answered() const { return answered_; }
    int right() const { return right_; }
    int score() const { return score_; }
    int top_wpm() const { return top_wpm_; }

  private:
    Text draw_candidate();

    RandomSource& random_;
    WeaknessModel& weights_;
    std::span<const std::u16string_view> pool_;
    int wpm_;
    int top_wpm_;
    Text call_;
    bool repeat_left_ = false;
    int answered_ = 0;
    int right_ = 0;
    int score_ = 0;
};

// The best call-sign scores, highest first, at most kKept of them.
class BestScores {
  public:
    static constexpr std::size_t kKept = 10;
    // The place (1 = best) the score takes, or 0 when it is not among the best.
    int add(int score);
    const std::vector<int>& scores() const { return scores_; }

  private:
    std::vector<int> scores_;
};
