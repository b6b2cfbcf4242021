/*
 * Makes up a learner's history from a seed and feeds it to a HistorySink: each session is started,
 * its contacts are logged one by one with the session's running totals, then it is ended, and the
 * practice texts follow. One generator runs through the whole of it, so adding or dropping a draw
 * changes what is drawn after it.
 */
#include "history/sample_history.h"

#include <cstdint>
#include <random>

#include "contest/simulator_state.h"
#include "history/recorder.h"

namespace {

// Pairs learners confuse: the sent character and what is typed for it.
constexpr char16_t kConfusions[][2] = {{u'H', u'5'}, {u'S', u'H'}, {u'V', u'U'}, {u'B', u'6'},
                                       {u'D', u'B'}, {u'K', u'R'}, {u'Q', u'Y'}, {u'4', u'V'},
                                       {u'6', u'B'}, {u'P', u'J'}, {u'F', u'L'}, {u'Z', u'Q'}};

class Draws {
  public:
    explicit Draws(unsigned seed) : engine_(seed) {}
    // Below n; the raw engine output keeps it the same on every platform.
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(engine_() % static_cast<unsigned>(n)); }
    bool one_in(int n) { return below(n) == 0; }

  private:
    std::mt19937 engine_;
};

// The shortest call has three characters, such as K5A, so miscopied can always leave one out.
Text a_call(Draws& d) {
    static const char16_t* const prefixes[] = {u"K",  u"W",  u"N", u"AA", u"KB", u"WA",
                                               u"VE", u"DL", u"G", u"JA", u"VK", u"OH"};
    Text call = prefixes[d.below(12)];
    call += static_cast<char16_t>(u'0' + d.below(10));
    const int letters = 1 + d.below(3);
    for (int i = 0; i < letters; ++i) call += static_cast<char16_t>(u'A' + d.below(26));
    return call;
}

// Goes down the table and swaps the first match of a pair's character on an even chance: K5AB may
// become K5A6, failing that R5AB, and if both draws fail it loses one character. The result never
// equals the call.
Text miscopied(Draws& d, const Text& call) {
    Text typed = call;
    for (const auto& pair : kConfusions) {
        const auto at = typed.find(pair[0]);
        if (at != Text::npos && d.one_in(2)) {
            typed[at] = pair[1];
            return typed;
        }
    }
    // Nothing easy to confuse: a character left out.
    typed.erase(static_cast<std::size_t>(d.below(static_cast<int>(typed.size()))), 1);
    return typed;
}

}  // namespace

void write_sample_history(HistorySink& sink, const SampleHistory& shape) {
    Draws d(shape.seed);
    constexpr double kSecond = 1.0 / 86400.0;
    for (int i = 0; i < shape.sessions; ++i) {
        // Runs from 0 in the first session to 1 in the last; a lone session counts as the last,
        // which avoids dividing by zero.
        const double progress = shape.sessions > 1 ? double(i) / (shape.sessions - 1) : 1.0;
        SessionRecord s;
        // DateTime counts days, so seconds are scaled by kSecond; the start falls between 19:00
        // and 22:00.
        s.start = shape.first_day + i + (19 * 3600 + d.below(3 * 3600)) * kSecond;
        s.mode = d.below(10) < 7 ? kModeRun : kModeSnp;
        s.contest_type = d.below(10) < 6 ? kRstSerial : 1 + d.below(4);
        s.call_pool = d.below(4);
        s.my_call = u"QX0DAH";
        s.speed = 18 + static_cast<int>(12 * progress) + d.below(3);
        s.pitch = 600 + 50 * d.below(4);
        s.spacing = progress < 0.3 ? 2 : 0;
        s.end = s.start;
        sink.session_started(s);
        // Seconds a contact takes: long at first, shorter with practice.
        const int slow = 60 - static_cast<int>(35 * progress);
        DateTime t = s.start;
        for (int n = 1; n <= shape.contacts_per_session; ++n) {
            ContactRecord c;
            c.number = n;
            c.call = a_call(d);
            c.exchange = u"599 " + Text(1, static_cast<char16_t>(u'0' + d.below(10))) + u"42";
            c.station_wpm = s.speed - 1 + d.below(3);
            // With slow at 60 this gives 6 to 94 seconds, with slow at 25 it gives 6 to 42.
            c.seconds_to_log = 6 + d.below(slow) + d.below(slow) / 2;
            c.call_queries = d.one_in(6) ? 1 + d.below(2) : 0;
            c.exchange_queries = d.one_in(10) ? 1 : 0;
            // The chance of a miscopied call falls from 25 in 100 to 10 in 100.
            if (d.below(100) < 25 - static_cast<int>(15 * progress))
                c.wrong_entries.push_back({EntryPart::kCall, miscopied(d, c.call), c.call});
            t += (c.seconds_to_log + 3 + d.below(20)) * kSecond;
            c.logged = t;
            s.contacts = n;
            s.end = t;
            s.final_rate = contacts_per_hour(n, s.start, t);
            sink.contact_logged(s, c);
        }
        s.end = t + d.below(60) * kSecond;
        s.end_reason = SessionEnd::kClosed;  // the rate stays as the last contact left it
        sink.session_ended(s);
    }
    for (int i = 0; i < shape.practice_texts; ++i) {
        PracticeRecord p;
        // Every other day at 07:12, which is 0.3 of a day.
        p.start = shape.first_day + i * 2 + 0.3;
        p.kind = static_cast<PracticeKind>(d.below(3));
        p.speed = 15 + d.below(10);
        // From 40 to 339 characters; 100 of them at 20 words per minute last one minute.
        p.characters = 40 + d.below(300);
        // About five characters to a word at the speed sent.
        p.end = p.start + p.characters / 5.0 / p.speed * 60 * kSecond;
        sink.practice_recorded(p);
    }
}
