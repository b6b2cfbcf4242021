#pragma once
// A contest hour at an accelerated clock: the engine, tuning and the keyer on a
// device that plays each buffer for as long as its samples last, all on a fake
// clock, with an operator who sometimes types a wrong call or serial and sometimes
// asks for a repeat.
#include <malloc.h>

#include <optional>
#include <random>
#include <string>

#include "contest/contest_rig.h"
#include "contest/draw_station_call.h"
#include "fakes/seeded_random.h"

namespace soak {

constexpr double kSecond = 1.0 / 86400.0;

// A device that holds each buffer for the time its samples take to play at 8000 per
// second, on the test's clock.
class TimedWaveOut final : public WaveOut {
  public:
    explicit TimedWaveOut(FakeClock& clock) : clock_(clock) {}
    std::uint16_t open(std::function<void()> buffer_done) override {
        done_ = std::move(buffer_done);
        return 0;
    }
    void write(const std::int16_t*, std::size_t count) override {
        due_ = clock_.now() + static_cast<double>(count) / 8000.0 * kSecond;
    }
    void close() override {}
    void play_loop(std::vector<std::int16_t>) override {}
    void stop_loop() override {}
    // Plays the buffer out if it ends by `until`, moving the clock to its end.
    bool complete_by(DateTime until) {
        if (!due_ || *due_ > until) return false;
        if (*due_ > clock_.now()) clock_.set(*due_);
        due_.reset();
        done_();
        return true;
    }

  private:
    FakeClock& clock_;
    std::function<void()> done_;
    std::optional<DateTime> due_;
};

// The robot's line as the window keeps it: the window empties it for each station.
class SilentRobotText final : public RobotText {
  public:
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};

inline std::size_t heap_in_use() {
    return mallinfo2().uordblks;
}

inline Text number_text(std::size_t n) {
    const std::string s = std::to_string(n);
    return Text(s.begin(), s.end());
}

struct Soak {
    FakeClock clock;
    FakeContestView view;
    SeededRandom random;
    SeededRandom keyer_random{7};
    SilentRobotText robot;
    TimedWaveOut device{clock};
    QueuePump pump;
    SimulatorState sim;
    Keyer keyer{device, keyer_random, pump, robot};
    StationTuning tuning{sim, keyer, view, random, clock, &draw_station_call};
    QsoEngine engine{sim, keyer, view, random, clock, [this] { tuning.tune(); }};

    Soak(unsigned seed, int mode, int contest) : random(seed) {
        view.mode_index = mode;
        view.contest = contest;
        sim.start_time = clock.now();
        // County tables of distinct made-up names, as a county list would fill them.
        const auto fill = [](auto& table, const char16_t* prefix) {
            for (std::size_t i = 0; i < table.size(); ++i) table[i] = prefix + number_text(i);
        };
        fill(sim.tx_counties, u"TXC");
        fill(sim.ca_counties, u"CAC");
        fill(sim.tx_county_states, u"TXS");
        fill(sim.ca_county_states, u"CAS");
        keyer.text_played_out = [this] { engine.station_finished(); };
        keyer.init_keyer();
        keyer.open_audio();
        // A handler waiting for the keyer waits as long as the buffer still plays.
        pump.on_idle = [this] { device.complete_by(clock.now() + 3600 * kSecond); };
    }
    double elapsed_seconds() const { return (clock.now() - sim.start_time) * 86400.0; }
    std::size_t log_bytes() const {
        // The fake window also keeps the moment of every log line.
        std::size_t bytes = view.log.capacity() * sizeof(Text) + sim.worked_calls.capacity() * 2 +
                            view.times_asked.capacity() * sizeof(double);
        // Each line's characters are a block of the heap, with the heap's own header.
        for (const Text& line : view.log)
            bytes += malloc_usable_size(const_cast<char16_t*>(line.data())) + 8;
        return bytes;
    }
};

// The operator at the key in Run: copies what the station sent once it has stopped,
// and now and then gets it wrong or asks for a repeat; each second the entry is
// looked at again, and a wrong copy put right.
class Operator {
  public:
    Operator(Soak& soak, unsigned seed) : s_(soak), dice_(seed) {}

    void act() {
        if (s_.keyer.key_down) return;  // listening
        if (s_.sim.qso_state == 3) copy(s_.sim.station_call, wrong_call());
        if (s_.sim.qso_state == 4) copy(exchange(), wrong_serial());
        // Asked to repeat a contact already in the log, the operator tunes on.
        if (s_.sim.qso_state == 3 && worked_before(s_.sim.worked_calls, s_.sim.station_call) &&
            s_.view.entry == s_.sim.station_call)
            s_.tuning.tune();
    }
    int wrong = 0, queries = 0;

  private:
    // Types the right copy, a wrong one or a query; a wrong one is put right later.
    void copy(const Text& right, const Text& mistaken) {
        const unsigned roll = dice_() % 10;
        if (roll == 0) {
            s_.view.set_entry_text(u"?");
            ++queries;
        } else if (roll <= 2 && s_.view.entry != mistaken) {
            s_.view.set_entry_text(mistaken);
            ++wrong;
        } else {
            s_.view.set_entry_text(right);
        }
    }
    Text wrong_call() const {
        Text call = s_.sim.station_call;
        if (!call.empty()) call.back() = call.back() == u'Q' ? u'X' : u'Q';
        return call;
    }
    // A serial of the right length with a wrong digit: the station says "NR IS".
    Text wrong_serial() const {
        Text serial = s_.sim.serial_no;
        if (!serial.empty()) serial.back() = serial.back() == u'7' ? u'3' : u'7';
        return serial;
    }
    Text exchange() const {
        switch (s_.view.contest) {
            case kTxCounty:
            case kTxCountyState:
                return u"599" + s_.sim.county;
            case kCaCounty:
            case kCaCountyState:
                return s_.sim.serial_no + s_.sim.county;
            default:
                return s_.sim.serial_no;
        }
    }

    Soak& s_;
    std::mt19937 dice_;
};

struct Outcome {
    std::size_t contacts = 0;
    double closed_at = -1;        // seconds into the period
    double longest_state = 0;     // seconds one QSO state lasted
    double longest_contact = 0;   // seconds from one logged contact to the next
    std::size_t heap_growth = 0;  // beyond the log's own, from the 20th contact on
    bool heap_measured = false;
};

inline Outcome run_hour(Soak& s, Operator* op) {
    Outcome out;
    s.tuning.tune();  // F2, or Demo chosen
    DateTime next_tick = s.clock.now() + kSecond;
    int state = s.sim.qso_state;
    double state_since = 0;
    double logged_at = 0;
    std::size_t logged = 0;
    std::size_t heap_mid = 0, log_mid = 0;
    while (!s.view.closed && s.elapsed_seconds() < 2 * 3600) {
        while (s.device.complete_by(next_tick)) s.pump.process_events();
        if (next_tick > s.clock.now()) s.clock.set(next_tick);
        next_tick += kSecond;
        if (op) op->act();
        s.engine.tick();
        s.pump.process_events();
        const double now = s.elapsed_seconds();
        if (s.sim.qso_state != state) {
            out.longest_state = std::max(out.longest_state, now - state_since);
            state = s.sim.qso_state;
            state_since = now;
        }
        if (s.view.log.size() != logged) {
            out.longest_contact = std::max(out.longest_contact, now - logged_at);
            logged = s.view.log.size();
            logged_at = now;
        }
        if (s.view.log.size() == 20 && heap_mid == 0) {
            heap_mid = heap_in_use();
            log_mid = s.log_bytes();
        }
        if (s.view.closed) out.closed_at = now;
    }
    out.longest_state = std::max(out.longest_state, s.elapsed_seconds() - state_since);
    out.contacts = s.view.log.size();
    const std::size_t heap_end = heap_in_use();
    // Some builds (the sanitizers') keep their own heap and report none of it here.
    out.heap_measured = heap_mid > 0 && heap_end > 0;
    if (out.heap_measured) {
        const std::size_t log_growth = s.log_bytes() - log_mid;
        out.heap_growth = heap_end > heap_mid + log_growth ? heap_end - heap_mid - log_growth : 0;
    }
    return out;
}

}  // namespace soak
