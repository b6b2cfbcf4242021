/*
 * Renders contest stations with every draw made by the contest's rules. The pile-up hands a
 * DefinedContest to the pile-up renderer and afterwards reads back from it what was drawn and
 * logged. The band sample runs its own loop over a BandMix: each station waits, sends, and waits
 * again, timed in blocks of samples.
 */
#include "app/cli/contest_sample.h"

#include <algorithm>

#include "band/band_mix.h"
#include "band/qrm.h"
#include "contest/draw_station_call.h"
#include "contests/defined_contest.h"
#include "keyer/text.h"

namespace {

// Picks this sample's own random stream from the seed; another number would give other stations
// for the same seed.
constexpr std::uint64_t kContestStream = 51;
constexpr int kRate = 8000;

// The band's own generator serves the definition's draws, so that one seed gives the
// same stations.
class BandDraws final : public RandomSource {
  public:
    explicit BandDraws(BandRandom& random) : random_(random) {}
    std::uint32_t random_below(std::uint32_t n) override { return random_.below(n); }

  private:
    BandRandom& random_;
};

// One station's state in the loop. An id of 0 means it is silent and pause, in samples, is running
// down; the parity of turn chooses what it sends next.
struct Runner {
    StationVoice voice;
    ContestSampleStation station;
    BandMix::StationId id = 0;
    long pause = 0;
    int turn = 0;
};

Text cq(const std::string& call, BandRandom& random) {
    const Text c = text_from_utf8(call);
    return random.below(2) ? u"CQ TEST " + c + u" " + c : u"TEST " + c;
}

}  // namespace

ContestPileupSample render_contest_pileup_sample(PileupSampleOptions options,
                                                 std::shared_ptr<const ContestRules> rules) {
    const Text my_call = sample_operator_call(within_ranges(options.conditions));
    DefinedContest contest(std::move(rules), [my_call] { return my_call; });
    // The options hold only a pointer, so the contest must outlive the rendering; it is also read
    // after it.
    options.defined = &contest;
    ContestPileupSample sample;
    sample.sound = render_pileup_sample(options, nullptr, &sample.heard);
    for (const PileupSampleCaller& caller : sample.heard) {
        // A caller without a draw gets an empty entry, so that drawn and heard keep matching
        // indexes.
        const DrawnStation* s = contest.drawn(caller.call);
        sample.drawn.push_back(s ? *s : DrawnStation{});
    }
    sample.log = contest.log();
    return sample;
}

ContestSample render_contest_band_sample(const BandSampleOptions& o, const ContestRules& rules) {
    BandMix mix(o.conditions);
    mix.set_volume(o.volume);
    const BandConditions& c = mix.conditions();
    BandRandom random = BandRandom::stream(c.seed, kContestStream);
    BandDraws draws(random);
    const int pool = rules.definition().calls.pool;
    std::vector<Runner> runners(static_cast<std::size_t>(std::max(0, o.stations)));
    // All stations draw from one generator, so adding or reordering draws changes every later one
    // for a given seed.
    for (std::size_t i = 0; i < runners.size(); ++i) {
        Runner& r = runners[i];
        const double side = random.below(2) ? 1 : -1;
        // The first station lies within 50 Hz of the centre, the others 100 to 450 Hz to either
        // side.
        r.voice.pitch_offset_hz = i == 0 ? random.between(-50, 50) : side * random.between(100, 450);
        // below(7) gives 0 to 6, so 25 wpm becomes 22 to 28; at 5 wpm the results under 5 are
        // raised to it.
        r.voice.wpm = std::max(5, o.wpm - 3 + static_cast<int>(random.below(7)));
        r.voice.level_db = random.between(-c.level_spread_db / 2, c.level_spread_db / 2);
        r.voice.flutter_hz = c.flutter && random.uniform() < 0.25 ? random.between(3, 30) : 0;
        r.station.call = rules.draw_call(draws, [&] {
            return text_to_utf8(draw_station_call(draws, pool, 0, u""));
        });
        r.station.exchange = rules.draw_station(draws, r.station.call, "001");
        r.pause = static_cast<long>(random.between(0.2, 2.5) * kRate);
    }
    const auto total = static_cast<std::size_t>(std::max(0.0, o.seconds) * kRate);
    ContestSample sample;
    sample.sound.resize(total);
    constexpr std::size_t kBlock = 256;
    for (std::size_t at = 0; at < total; at += kBlock) {
        for (Runner& r : runners) {
            if (r.id != 0) continue;
            // Pauses run down a block at a time, so a station starts only on a block's edge, every
            // 32 ms.
            r.pause -= static_cast<long>(kBlock);
            if (r.pause > 0) continue;
            // A CQ, then the exchange to whoever answered it, again and again.
            const Text text = r.turn++ % 2 == 0
                                  ? cq(r.station.call, random)
                                  : Qrm::made_up_call(random) + u" " + text_from_utf8(r.station.exchange.sent);
            r.id = mix.add_station(r.voice, text);
        }
        // The last block is cut to what remains, so the rendering never writes past the end of the
        // sound.
        mix.render(sample.sound.data() + at, std::min(kBlock, total - at));
        for (BandMix::StationId done : mix.take_finished())
            for (Runner& r : runners)
                if (r.id == done) {
                    // Back to silent; the new pause, 4000 to 16000 samples, starts to run down
                    // with the next block.
                    r.id = 0;
                    r.pause = static_cast<long>(random.between(0.5, 2.0) * kRate);
                }
    }
    // Moved out only now, because the loop reads each call and exchange for every text sent.
    for (Runner& r : runners) sample.stations.push_back(std::move(r.station));
    return sample;
}
