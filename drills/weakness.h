#pragma once
// How weak the learner is at each character, learned from every copy: the calls and
// exchanges of contacts, drill answers and Koch copies.
//
// A character's weight follows its recent misses: each copy moves it a quarter of
// the way towards 1 for a miss, towards 0 for a right copy, and towards 1/2 for a
// right instant answer that came slowly. The character typed in place of a missed
// one (an H heard as 5) is raised half as much, since the learner mixes the two up.
// New characters start between the two, so that they come up often until known.
#include <cstddef>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "drills/drill_records.h"
#include "history/history_records.h"

// A character and the count of times something happened with it, most first.
using CharCounts = std::vector<std::pair<char16_t, int>>;

struct CharWeakness {
    char16_t ch = 0;
    double weight = 0;
    int copies = 0;       // times it was sent
    int misses = 0;       // of them missed
    double seconds = -1;  // mean instant answer time, -1 when never timed
    double miss_rate() const { return copies > 0 ? static_cast<double>(misses) / copies : 0; }

    // Why it is weak. The misses are left_out plus those in taken_for.
    int left_out = 0;
    CharCounts taken_for;  // typed in its place
    CharCounts typed_for;  // it was typed in place of these
    int slow = 0;          // instant answers right but slow
    // The rate the list is ranked by: how often it gave trouble, as low as the
    // evidence allows (see trouble_rate_bound).
    double trouble_bound = 0;
};

// A lower bound on a rate from `trouble` events in `trials` (95 % Wilson score
// interval): a character missed once in one try says less than one missed ten times
// in a hundred, and one never tried says nothing (0).
double trouble_rate_bound(double trouble, double trials);

// Why a character is listed, in words: "taken for 5 ×3, left out ×1, typed for H ×2,
// slow ×1"; empty when it gave no trouble.
Text weakness_reasons(const CharWeakness& w);

// A character as sent with the key in the sending drills: times sent, times it came
// out wrong.
struct SentCount {
    char16_t ch = 0;
    int sent = 0;
    int wrong = 0;
};

// The n characters sent worst, ranked by the rule the weakest copied ones are (a
// character that came out wrong counts as a miss); those never wrong are left out.
std::vector<CharWeakness> worst_sent(const std::vector<SentCount>& counts, std::size_t n);

class WeaknessModel {
  public:
    static constexpr double kStartWeight = 0.25;
    static constexpr double kRate = 0.25;
    static constexpr double kSlowAmount = 0.5;
    // A right instant answer counts as slow when it took longer than this.
    static constexpr double kSlowAnswerSeconds = 1.5;
    // No character is drawn less often than this weight says, however well known.
    static constexpr double kFloor = 0.05;

    double weight(char16_t ch) const;
    // The weight a draw uses: never below the floor.
    double draw_weight(char16_t ch) const;

    // One character sent and what was typed for it (0: left out).
    void copied(char16_t sent, char16_t typed);
    // The time an instant answer took; a right answer that came slowly counts as
    // half a miss on top of its right copy.
    void timed_answer(char16_t sent, double seconds, bool right);
    // A text sent and what was typed for it, aligned character by character.
    void copied_text(std::u16string_view sent, std::u16string_view typed);

    // What a contact shows: each wrong entry, then the call and exchange logged.
    void learn(const ContactRecord& contact);
    void learn(const DrillAnswer& answer);

    // The n weakest characters that were ever sent, weakest first: ranked by the
    // trouble bound, where trouble is a miss, being typed for another character, or
    // (as half) a slow right answer; equal bounds (no trouble yet) by weight.
    std::vector<CharWeakness> weakest(std::size_t n) const;

  private:
    struct Stat {
        double weight = kStartWeight;
        int copies = 0;
        int misses = 0;
        double timed_seconds = 0;
        int timed = 0;
        int left_out = 0;
        int slow = 0;
        std::map<char16_t, int> taken_for;
        std::map<char16_t, int> typed_for;
    };
    static bool counts(char16_t ch);
    void move(char16_t ch, double towards, double rate);

    std::map<char16_t, Stat> stats_;
};
