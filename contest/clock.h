#pragma once

// Local date-time as a count of days with the time of day as the fraction, so that
// differences in days can be taken and multiplied (minutes = days * 1440).
using DateTime = double;
inline constexpr double kSecondsPerDay = 86400.0;

class Clock {
  public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// The system's local time.
class SystemClock final : public Clock {
  public:
    DateTime now() const override;
};
