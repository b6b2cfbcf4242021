/*
 * Renders a stretch of band into memory, with callers that alternate between sending a CQ and
 * pausing. Each pass of the loop counts down the pauses, puts callers whose pause is over on the
 * air, renders one block and sends the callers that finished back into a pause. The callers' draws
 * come from one stream of the seed, so the order of the draws decides what each caller gets.
 */
#include "band/band_sample.h"

#include <algorithm>
#include <cmath>

#include "band/band_mix.h"

namespace {

constexpr std::uint64_t sample_stream = 50;
constexpr int rate = 8000;

struct Caller {
    StationVoice voice;
    std::u16string call;
    BandMix::StationId id = 0;  // 0 while pausing
    long pause = 0;             // samples until it calls again
};

std::u16string cq(const std::u16string& call, BandRandom& random) {
    switch (random.below(3)) {
        case 0:
            return u"CQ TEST " + call + u" " + call + u" TEST";
        case 1:
            return u"CQ CQ " + call + u" " + call + u" K";
        default:
            return u"TEST " + call + u" " + call;
    }
}

}  // namespace

std::vector<std::int16_t> render_band_sample(const BandSampleOptions& o) {
    BandMix mix(o.conditions);
    mix.set_volume(o.volume);
    const BandConditions& c = mix.conditions();
    BandRandom random = BandRandom::stream(c.seed, sample_stream);
    std::vector<Caller> callers(static_cast<std::size_t>(std::max(0, o.stations)));
    for (std::size_t i = 0; i < callers.size(); ++i) {
        Caller& k = callers[i];
        const double side = random.below(2) ? 1 : -1;
        // The first sits in the passband, as a station the operator tuned to; the
        // others are spread over the few hundred hertz around it.
        k.voice.pitch_offset_hz =
            i == 0 ? random.between(-50, 50) : side * random.between(100, 450);
        // below(7) gives 0 to 6, so 25 wpm spreads over 22 to 28, and no caller goes under 5.
        k.voice.wpm = std::max(5, o.wpm - 3 + static_cast<int>(random.below(7)));
        k.voice.level_db = random.between(-c.level_spread_db / 2, c.level_spread_db / 2);
        k.voice.flutter_hz = c.flutter && random.uniform() < 0.25 ? random.between(3, 30) : 0;
        k.call = Qrm::made_up_call(random);
        k.pause = static_cast<long>(random.between(0.2, 2.5) * rate);
    }
    // A negative length gives an empty result.
    const auto total = static_cast<std::size_t>(std::max(0.0, o.seconds) * rate);
    std::vector<std::int16_t> out(total);
    constexpr std::size_t block = 256;
    for (std::size_t at = 0; at < total; at += block) {
        for (Caller& k : callers) {
            if (k.id != 0) continue;
            // Pauses end on block boundaries: one of 1600 samples runs out on the seventh pass, so
            // the call starts at sample 1536.
            k.pause -= static_cast<long>(block);
            if (k.pause <= 0) k.id = mix.add_station(k.voice, cq(k.call, random));
        }
        // The last block may be short: of 8000 samples it holds 64.
        mix.render(out.data() + at, std::min(block, total - at));
        for (BandMix::StationId done : mix.take_finished())
            for (Caller& k : callers)
                if (k.id == done) {
                    k.id = 0;
                    k.pause = static_cast<long>(random.between(1.0, 4.0) * rate);
                }
    }
    return out;
}
