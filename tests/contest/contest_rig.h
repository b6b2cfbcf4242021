#pragma once
// The contest core wired to fakes: the window, the clock, scripted draws and a
// keyer on a virtual device whose buffers play out when the test says so.
#include <deque>
#include <functional>
#include <vector>

#include "contest/fake_contest_view.h"
#include "contest/qso_engine.h"
#include "contest/station_tuning.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_random.h"
#include "fakes/recording_robot_text.h"
#include "keyer/keyer.h"

// Buffers are held until play_all() says they have played.
class HeldWaveOut final : public WaveOut {
  public:
    std::uint16_t open(std::function<void()> buffer_done) override {
        done_ = std::move(buffer_done);
        return 0;
    }
    void write(const std::int16_t*, std::size_t) override { ++pending; }
    void close() override {}
    void play_loop(std::vector<std::int16_t>) override {}
    void stop_loop() override {}
    // Reports one held buffer done, as the device thread would.
    bool complete_one() {
        if (pending == 0) return false;
        --pending;
        done_();
        return true;
    }
    int pending = 0;

  private:
    std::function<void()> done_;
};

class QueuePump final : public EventPump {
  public:
    std::function<void()> on_idle;  // what a wait does when nothing is queued
    void process_events() override {
        if (tasks_.empty() && on_idle) on_idle();
        while (!tasks_.empty()) {
            auto task = std::move(tasks_.front());
            tasks_.pop_front();
            task();
        }
    }
    void post(std::function<void()> task) override { tasks_.push_back(std::move(task)); }

  private:
    std::deque<std::function<void()>> tasks_;
};

struct CallDraw {
    int pool, contest;
    Text my_call;
};

struct ContestRig {
    FakeContestView view;
    FakeClock clock;
    FakeRandom random;        // the draws of tuning and the engine, scripted
    FakeRandom keyer_random;  // the keyer's own draws (loudness), left to zero
    RecordingRobotText robot;
    HeldWaveOut device;
    QueuePump pump;
    SimulatorState sim;
    Keyer keyer{device, keyer_random, pump, robot};
    std::vector<Text> calls{u"K5ZZ"};  // drawn in turn, the last one repeated
    std::vector<CallDraw> draws;
    StationTuning tuning{sim,
                         keyer,
                         view,
                         random,
                         clock,
                         [this](RandomSource&, int pool, int contest, std::u16string_view me) {
                             draws.push_back({pool, contest, Text(me)});
                             std::size_t i = std::min(draws.size(), calls.size()) - 1;
                             return calls[i];
                         }};
    QsoEngine engine{sim, keyer, view, random, clock, [this] { tuning.tune(); }};

    ContestRig() {
        sim.start_time = clock.now();
        keyer.text_played_out = [this] { engine.station_finished(); };
        keyer.init_keyer();
        keyer.open_audio();
        // A wait for the keyer lets the device finish what it holds.
        pump.on_idle = [this] { device.complete_one(); };
    }

    // Lets the device play everything the keyer hands it, until the keyer is idle.
    void play_out() {
        for (int guard = 0; keyer.key_down && guard < 100000; ++guard) {
            device.complete_one();
            pump.process_events();
        }
    }
};
