#include "pileup/pileup_sample.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <set>

#include "band/band_mix.h"
#include "contest/draw_station_call.h"
#include "pileup/band_pileup_audio.h"
#include "pileup/headless_contest_view.h"
#include "pileup/pileup_engine.h"

namespace {

constexpr std::size_t kBlock = 160;  // 20 ms between the engine's looks

// Time is the samples rendered so far.
class SampleClock final : public Clock {
  public:
    DateTime now() const override { return start + static_cast<double>(samples) / 8000 / 86400; }
    DateTime start = 46000.5;
    std::uint64_t samples = 0;
};

class SeededSource final : public RandomSource {
  public:
    explicit SeededSource(std::uint64_t seed)
        : engine_(static_cast<std::uint32_t>(seed ^ (seed >> 32))) {}
    std::uint32_t random_below(std::uint32_t n) override {
        return n == 0 ? 0 : std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
    }

  private:
    std::mt19937 engine_;
};

// A field as CSV has it: quoted, with its quotes doubled, when it holds a comma or a
// quote (a definition's free field may).
std::string csv_field(const std::string& value) {
    if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
    std::string out = "\"";
    for (char ch : value) out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
    return out + "\"";
}

}  // namespace

Text sample_operator_call(const BandConditions& conditions) {
    return conditions.my_call.empty() ? Text(u"QX0DAH") : conditions.my_call;
}

std::vector<std::int16_t> render_pileup_sample(const PileupSampleOptions& o,
                                               std::vector<double>* first_answers,
                                               std::vector<PileupSampleCaller>* heard) {
    const BandConditions c = within_ranges(o.conditions);
    BandMix mix(c);
    mix.set_volume(std::clamp(o.volume, 0.0, 1.0));
    MixPileupAudio audio(mix);
    SampleClock clock;
    SeededSource random(c.seed);
    SimulatorState sim;
    sim.start_time = clock.now();
    sim.mode_index = kModeDemo;
    // The speed box's range: the window runs a pile-up at any speed it can set.
    HeadlessContestView view(sample_operator_call(c),
                             std::clamp(o.wpm, 5, 75), c.pitch_hz);
    PileupEngine engine(sim, view, random, clock, audio, draw_station_call);
    engine.set_callers(o.callers);
    engine.set_lid_percent(o.lid_percent);
    engine.set_level_spread_db(c.level_spread_db);
    engine.set_caller_speeds(o.caller_speeds);
    if (!o.cq_text.empty()) engine.set_cq_text(o.cq_text);
    engine.set_defined_exchange(o.defined);
    engine.set_observer(o.observer);
    engine.cq();

    const auto total = static_cast<std::size_t>(std::max(0.0, o.seconds) * 8000);
    std::vector<std::int16_t> out(total);
    std::set<int> keyed;  // the callers already in the key
    for (std::size_t at = 0; at < total; at += kBlock) {
        engine.poll();
        if (heard)
            for (const PileupCaller& caller : engine.callers()) {
                if (!caller.first_heard || !keyed.insert(caller.id).second) continue;
                PileupSampleCaller k;
                k.call = caller.call;
                k.pitch_hz = c.pitch_hz + caller.voice.pitch_offset_hz - c.rit_hz;
                k.wpm = caller.voice.wpm;
                k.exchange = trim(caller.exchange);
                // A careless caller's first serial is wrong: it corrects it with "NR".
                if (caller.lid == LidMistake::kWrongSerial) k.exchange += u" NR " + caller.serial;
                k.serial = caller.serial;
                // It started in this poll: its first sample is the next one mixed.
                k.first_call_s = static_cast<double>(at) / 8000;
                heard->push_back(k);
            }
        if (first_answers && first_answers->empty() && engine.stats().rounds == 1)
            for (const PileupCaller& caller : engine.callers())
                first_answers->push_back(caller.voice.pitch_offset_hz);
        const std::size_t n = std::min(kBlock, total - at);
        mix.render(out.data() + at, n);
        clock.samples += n;
    }
    return out;
}

std::string pileup_answer_key_csv(const std::vector<PileupSampleCaller>& callers,
                                  bool with_exchange) {
    std::string csv = with_exchange ? "call,pitch_hz,wpm,first_call_s,exchange\n"
                                    : "call,pitch_hz,wpm,first_call_s\n";
    char line[128];
    for (const PileupSampleCaller& k : callers) {
        // Calls are letters, digits and "/": nothing to quote.
        std::snprintf(line, sizeof line, ",%.1f,%d,%.3f", k.pitch_hz, k.wpm, k.first_call_s);
        csv += text_to_utf8(k.call) + line;
        if (with_exchange) csv += "," + csv_field(text_to_utf8(k.exchange));
        csv += "\n";
    }
    return csv;
}
