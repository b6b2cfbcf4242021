/*
 * Writes an invented practice history to a DrillSink, one pass of the outer loop for each day: a
 * Koch lesson, then an instant round, then call signs. The lesson reached is carried from one day
 * to the next. A single Lcg supplies the draws in a fixed order, so adding, dropping or moving one
 * changes what follows it for the same seed.
 */
#include "drills/sample_drills.h"

#include <algorithm>

#include "drills/call_drill.h"
#include "drills/koch.h"

namespace {

// A small generator of its own, so that the history does not depend on the
// program's random source.
struct Lcg {
    unsigned state;
    unsigned next(unsigned n) {
        // Unsigned arithmetic wraps, which serves as the generator's modulus. The low eight bits
        // are shifted out before the remainder because in such a generator they repeat after short
        // periods.
        state = state * 1103515245u + 12345u;
        return n == 0 ? 0 : (state >> 8) % n;
    }
};

}  // namespace

void write_sample_drills(DrillSink& sink, const SampleDrills& shape) {
    Lcg rng{shape.seed};
    constexpr double kMinute = 1.0 / 1440;
    int lesson = 1;
    const std::u16string_view calls[] = {u"K5HZ",  u"W1AW",   u"DL5HB", u"G4FOC",
                                         u"VE3HX", u"JA1NUT", u"N5HR",  u"OH2BH"};
    for (int day = 0; day < shape.days; ++day) {
        DateTime t = shape.first_day + day + 19.0 / 24;
        // A Koch lesson: passed on most days.
        const int percent = 84 + static_cast<int>(rng.next(15));
        const int next =
            percent >= koch_pass_percent ? std::min(lesson + 1, last_koch_lesson) : lesson;
        sink.drill_answer({DrillKind::kKoch, t + 5 * kMinute, Text(koch_characters(lesson)),
                           Text(koch_characters(lesson)), 300, 20});
        sink.drill_round({DrillKind::kKoch, t, t + 5 * kMinute, lesson, percent, next, 20});
        lesson = next;
        t += 6 * kMinute;
        // An instant round over the lesson's characters: H and 5 stay weak longest.
        const std::u16string_view set = koch_characters(std::max(lesson, 30));
        int right = 0;
        for (int i = 0; i < 30; ++i) {
            const char16_t ch = set[rng.next(static_cast<unsigned>(set.size()))];
            // Both are in the set from the first day, since it is taken from lesson 30 at least: 5
            // is the 24th character of koch_order and H the 29th.
            const bool weak = ch == u'H' || ch == u'5';
            // Multiplying before dividing keeps the whole-number result from dropping to zero
            // early. Over 12 days a weak character goes from 60 misses in 100 to 60 * 1 / 12 = 5,
            // the others from 20 to 1.
            const unsigned miss_in_100 = (weak ? 60u : 20u) *
                                         static_cast<unsigned>(shape.days - day) /
                                         static_cast<unsigned>(shape.days);
            const bool ok = rng.next(100) >= miss_in_100;
            const char16_t typed = ok ? ch : (ch == u'H' ? u'5' : ch == u'5' ? u'H' : u'E');
            // On day 0 a weak character takes 1.40 to 1.99 s, so some right answers pass the 1.5 s
            // slow limit of WeaknessModel. The lower limit of 0.2 s below matters from day 14,
            // when 0.6 - 0.42 gives 0.18.
            const double seconds = (weak ? 1.4 : 0.6) + rng.next(60) / 100.0 - 0.03 * day;
            sink.drill_answer({DrillKind::kInstant, t + i * 3.0 / 86400, Text(1, ch),
                               Text(1, typed), std::max(seconds, 0.2), 20});
            if (ok) ++right;
        }
        sink.drill_round(
            {DrillKind::kInstant, t, t + 2 * kMinute, lesson, right * 100 / 30, right, 20});
        t += 3 * kMinute;
        // Call signs: the score rises with the days.
        int score = 0;
        for (int i = 0; i < CallDrill::kCalls; ++i) {
            const std::u16string_view call = calls[rng.next(std::size(calls))];
            const bool ok = rng.next(100) < 70u + static_cast<unsigned>(day * 2);
            if (ok) score += call_points(call, 22 + day);
            sink.drill_answer({DrillKind::kCall, t + i * 4.0 / 86400, Text(call),
                               ok ? Text(call) : Text(call.substr(1)), 1.5, 22 + day});
        }
        sink.drill_round({DrillKind::kCall, t, t + 4 * kMinute, 0, 0, score, 24 + day});
    }
}
