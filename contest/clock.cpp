#include "contest/clock.h"

#include <chrono>
#include <ctime>

DateTime SystemClock::now() const {
    using namespace std::chrono;
    auto t = system_clock::now();
    std::time_t secs = system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&secs, &local);
    double frac = duration<double>(t - system_clock::from_time_t(secs)).count();
    // Days since 1899-12-30, the usual origin of such day counts, in local time.
    constexpr double days_1899_to_1970 = 25569.0;
    double local_secs = static_cast<double>(secs) + static_cast<double>(local.tm_gmtoff) + frac;
    return days_1899_to_1970 + local_secs / 86400.0;
}
