#pragma once
// What the drills hand to the history: every answer, and every finished round.
#include "contest/clock.h"
#include "keyer/text.h"

enum class DrillKind : int { kKoch = 0, kInstant = 1, kCall = 2 };

// One answer: what was sent and what the learner typed for it. A Koch copy is one
// answer for the whole lesson; an instant answer is one character; a call one call.
struct DrillAnswer {
    DrillKind kind = DrillKind::kInstant;
    DateTime at = 0;
    Text sent;
    Text typed;
    double seconds = 0;  // time to answer; for a Koch copy the lesson's length
    int wpm = 0;         // character speed
};

// A finished round: a Koch lesson with its copy's score, an instant round, or a
// call-sign round with its points.
struct DrillRound {
    DrillKind kind = DrillKind::kInstant;
    DateTime start = 0;
    DateTime end = 0;
    int lesson = 0;   // Koch: the lesson played; the others: the lesson whose set was drawn
    int percent = 0;  // characters or calls right
    int score = 0;    // call-sign points; Koch: the lesson reached after the round
    int wpm = 0;      // character speed (calls: the speed reached)
};

class DrillSink {
  public:
    virtual ~DrillSink() = default;
    virtual void drill_answer(const DrillAnswer& answer) = 0;
    virtual void drill_round(const DrillRound& round) = 0;
};
