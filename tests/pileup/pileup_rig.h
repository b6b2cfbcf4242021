#pragma once
// The pile-up engine wired to fakes: the window, a clock the test moves, a random
// source (scripted or seeded) and a sound port that records what it was asked.
#include <memory>
#include <random>
#include <vector>

#include "contest/draw_station_call.h"
#include "contest/fake_contest_view.h"
#include "fakes/fake_clock.h"
#include "fakes/fake_random.h"
#include "fakes/seeded_random.h"
#include "pileup/pileup_engine.h"

struct AudioEvent {
    enum Kind { kCaller, kStop, kSidetone, kStopSidetone } kind;
    int id = 0;
    Text text;
    CallerVoice voice;
    double at = 0;  // seconds on the engine's clock
};

class RecordingAudio final : public PileupAudio {
  public:
    explicit RecordingAudio(const FakeClock& clock) : clock_(clock), start_(clock.now()) {}
    void send_caller(int id, const Text& text, const CallerVoice& voice) override {
        events.push_back({AudioEvent::kCaller, id, text, voice, seconds()});
    }
    void stop_caller(int id) override {
        events.push_back({AudioEvent::kStop, id, {}, {}, seconds()});
    }
    void send_sidetone(const Text& text, int wpm, double pitch_hz) override {
        CallerVoice v;
        v.wpm = wpm;
        v.pitch_offset_hz = pitch_hz;  // the sidetone's own pitch
        events.push_back({AudioEvent::kSidetone, 0, text, v, seconds()});
    }
    void stop_sidetone() override {
        events.push_back({AudioEvent::kStopSidetone, 0, {}, {}, seconds()});
    }

    std::vector<AudioEvent> of(AudioEvent::Kind kind) const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : events)
            if (e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<AudioEvent> events;

  private:
    double seconds() const { return (clock_.now() - start_) * 86400.0; }
    const FakeClock& clock_;
    DateTime start_;
};

// County tables of made-up items ("TXA", "CAB", ...), every entry filled.
inline void fill_test_counties(SimulatorState& sim) {
    auto fill = [](auto& table, const char16_t* prefix) {
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = Text(prefix) + Text(1, static_cast<char16_t>(u'A' + i % 26));
    };
    fill(sim.tx_counties, u"TX");
    fill(sim.ca_counties, u"CA");
    fill(sim.tx_county_states, u"TS");
    fill(sim.ca_county_states, u"CS");
}

struct PileupRig {
    explicit PileupRig(RandomSource& random) : random_(random) {
        sim.start_time = clock.now();
        view.mode_index = kModeRun;
        view.speed = 30;
        engine =
            std::make_unique<PileupEngine>(sim, view, random_, clock, audio, draw_station_call);
    }
    // Moves the clock on in steps of `step` seconds, polling after each.
    void run_for(double seconds, double step = 0.02) {
        for (double t = 0; t < seconds; t += step) {
            clock.advance_seconds(step);
            engine->poll();
        }
    }
    // Polls until the callers have all had their say and the operator is silent.
    void until_quiet(double limit = 60) {
        for (double t = 0; t < limit; t += 0.02) {
            clock.advance_seconds(0.02);
            engine->poll();
            if (quiet()) return;
        }
    }
    bool quiet() const { return engine->quiet(); }
    // A contest type with its county tables filled and the pool that suits it.
    void choose_contest(int type) {
        fill_test_counties(sim);
        view.contest = type;
        view.pool = type == kRstSerial ? kPoolIntern : kPoolUsa;
    }
    // A CQ, the callers heard out, and the one at `index` called with Enter (its call
    // and the exchange): the station's exchange has come when this returns.
    PileupCaller work_caller(std::size_t index) {
        engine->cq();
        run_for(3);
        until_quiet();
        const PileupCaller target = engine->callers().at(index);
        view.entry = target.call;
        engine->send_entry();
        until_quiet();
        return target;
    }
    // The exchange copied into the entry and Enter: the TU, which logs it when right.
    void copy_and_enter(const Text& copy) {
        view.entry = copy;
        engine->send_entry();
    }

    RandomSource& random_;
    FakeClock clock;
    SimulatorState sim;
    FakeContestView view;
    RecordingAudio audio{clock};
    std::unique_ptr<PileupEngine> engine;
};
