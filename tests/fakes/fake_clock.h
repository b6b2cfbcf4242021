#pragma once
// A clock the test sets and moves by hand.
#include "contest/clock.h"

class FakeClock final : public Clock {
public:
    explicit FakeClock(DateTime start = 46000.5) : now_(start) {}
    DateTime now() const override { return now_; }
    void set(DateTime t) { now_ = t; }
    void advance_seconds(double s) { now_ += s / 86400.0; }
    void advance_minutes(double m) { now_ += m / 1440.0; }

private:
    DateTime now_;
};
