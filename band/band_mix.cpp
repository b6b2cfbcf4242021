#include "band/band_mix.h"

#include <algorithm>
#include <cmath>

namespace {

// The random stream of each source, from the seed.
enum Source : std::uint64_t {
    noise_source = 1,
    qrn_source,
    qrm_source,
    tuned_source,
    first_station,
    // Stations whose texts share a fading: one stream per key, far from the others.
    keyed_source = 1ull << 48,
};

// Keys kept beyond this many are forgotten, the longest unused first (a station that
// comes back after that fades afresh, as one would after a long while).
constexpr std::size_t kept_keys = 64;

constexpr double sample_rate = 8000;
// A quarter of the stations flutter when flutter is on.
constexpr double flutter_share = 0.25;
// The band falls silent within 2 ms of the operator's first element and comes back
// 40 ms after the last, over 10 ms, as a transceiver's receiver does around sending.
constexpr float mute_down_per_sample = 1.0f / 16;
constexpr float mute_up_per_sample = 1.0f / 80;
constexpr long mute_hang_samples = 320;

}  // namespace

BandMix::BandMix(const BandConditions& c)
    : c_(within_ranges(c)),
      noise_random_(BandRandom::stream(c_.seed, noise_source)),
      tuned_random_(BandRandom::stream(c_.seed, tuned_source)),
      qrm_(BandRandom::stream(c_.seed, qrm_source)),
      antenna_(block),
      audio_(block),
      envelope_(block),
      baseband_(block) {
    apply(c_);
    tune_station();
}

BandMix::~BandMix() = default;

double BandMix::noise_rms(double snr_db) {
    // A tone of amplitude 1 has a power of 1/2.
    return std::sqrt(0.5 / std::pow(10.0, snr_db / 10));
}

void BandMix::apply(const BandConditions& next) {
    const BandConditions old = c_;
    c_ = next;
    receiver_.tune(c_.pitch_hz, c_.rit_hz, c_.bandwidth_hz);
    // Complex noise at the listening frequency: the filter passes 2 x E|w|^2 x B / 8000
    // of it and the make-up gain scales that to the 500 Hz reference.
    const double rms = noise_rms(c_.snr_db);
    noise_sd_ = std::sqrt(rms * rms * sample_rate / (2 * Receiver::reference_bandwidth_hz) / 2);
    // The noise alone should pass the AGC untouched (its peaks seldom reach four
    // times its RMS); stations and static above that are held down.
    agc_.set_threshold(std::max(0.5, 4 * rms));
    agc_.set_mode(c_.agc);
    if (!qrn_ || old.qrn_level != c_.qrn_level)
        qrn_ = std::make_unique<Qrn>(BandRandom::stream(c_.seed, qrn_source), c_.qrn_level);
}

void BandMix::set_conditions(const BandConditions& c) {
    BandConditions next = within_ranges(c);
    next.seed = c_.seed;
    apply(next);
}

void BandMix::set_volume(double v) {
    volume_ = std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

void BandMix::tune_station() {
    const double half = c_.level_spread_db / 2;
    tuned_level_db_ = tuned_random_.between(-half, half);
    const bool flutters = c_.flutter && tuned_random_.uniform() < flutter_share;
    const double flutter_hz = flutters ? tuned_random_.between(3, 30) : 0;
    tuned_fading_ = Fading(BandRandom(tuned_random_.next()), c_.qsb, flutter_hz);
    tuned_gain_ = static_cast<float>(std::pow(10.0, tuned_level_db_ / 20));
}

std::uint64_t BandMix::add_tuned(const std::int16_t* samples, std::size_t n) {
    int peak = 0;
    for (std::size_t i = 0; i < n; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
    return tuned_.append(samples, n, peak > 0 ? 1.0f / static_cast<float>(peak) : 0.0f);
}

std::uint64_t BandMix::add_sidetone(const std::int16_t* samples, std::size_t n) {
    return sidetone_.append(samples, n, 1.0f);
}

BandMix::StationId BandMix::add_station(const StationVoice& voice, std::u16string_view text) {
    const StationId id = next_id_++;
    BandRandom random = BandRandom::stream(c_.seed, first_station + id);
    std::unique_ptr<BandStation> station;
    if (voice.fading_key != 0) {
        station = std::make_unique<BandStation>(voice, text, keyed_fading(voice));
    } else if (voice.flutters_with_band && c_.flutter && voice.flutter_hz <= 0) {
        StationVoice fluttering = voice;
        fluttering.flutter_hz = random.between(3, 30);
        station = std::make_unique<BandStation>(fluttering, text, c_.qsb, random);
    } else {
        station = std::make_unique<BandStation>(voice, text, c_.qsb, random);
    }
    stations_.push_back({id, std::move(station)});
    return id;
}

std::shared_ptr<Fading> BandMix::keyed_fading(const StationVoice& voice) {
    const Qsb qsb = voice.qsb ? c_.qsb : Qsb::off;
    const bool flutters = voice.flutter_hz > 0 || (voice.flutters_with_band && c_.flutter);
    auto [it, fresh] = keyed_.try_emplace(voice.fading_key);
    KeyedFading& k = it->second;
    if (fresh) k.random = BandRandom::stream(c_.seed, keyed_source + voice.fading_key);
    // Made again only when the settings it was made for have changed.
    if (fresh || k.qsb != qsb || k.flutters != flutters) {
        const double flutter_hz = voice.flutter_hz > 0 ? voice.flutter_hz
                                  : flutters           ? k.random.between(3, 30)
                                                       : 0;
        k.fading = std::make_shared<Fading>(BandRandom(k.random.next()), qsb, flutter_hz);
        k.qsb = qsb;
        k.flutters = flutters;
    }
    k.used = ++hand_outs_;
    std::shared_ptr<Fading> fading = k.fading;
    if (keyed_.size() > kept_keys) {
        // The longest unused of those not on the air now.
        auto oldest = keyed_.end();
        for (auto i = keyed_.begin(); i != keyed_.end(); ++i)
            if (i->second.fading.use_count() == 1 &&
                (oldest == keyed_.end() || i->second.used < oldest->second.used))
                oldest = i;
        if (oldest != keyed_.end()) keyed_.erase(oldest);
    }
    return fading;
}

void BandMix::remove_station(StationId id) {
    std::erase_if(stations_, [id](const OnAir& s) { return s.id == id; });
}

std::vector<BandMix::StationId> BandMix::take_finished() {
    std::vector<StationId> done;
    done.swap(finished_);
    return done;
}

void BandMix::render(std::int16_t* out, std::size_t n) {
    while (n > 0) {
        const std::size_t k = std::min(n, block);
        render_block(out, k);
        out += k;
        n -= k;
    }
}

void BandMix::render_block(std::int16_t* out, std::size_t n) {
    float* antenna = antenna_.data();
    std::fill(antenna, antenna + n, 0.0f);
    // The tuned station fades only while its tape holds something to send.
    for (std::size_t i = 0; i < n; ++i) {
        if (tuned_.empty()) {
            tuned_.take();  // counts the silence for the joins
            continue;
        }
        antenna[i] = tuned_.take() * tuned_gain_ * static_cast<float>(tuned_fading_.next());
    }
    for (auto it = stations_.begin(); it != stations_.end();) {
        if (it->station->add_to(antenna, n, c_.pitch_hz)) {
            finished_.push_back(it->id);
            it = stations_.erase(it);
        } else {
            ++it;
        }
    }
    qrm_.add_to(antenna, n, c_);

    std::complex<float>* bb = baseband_.data();
    for (std::size_t i = 0; i < n; ++i)
        bb[i] = {static_cast<float>(noise_random_.gaussian() * noise_sd_),
                 static_cast<float>(noise_random_.gaussian() * noise_sd_)};
    qrn_->add_to(bb, n);

    float* audio = audio_.data();
    receiver_.process(antenna, bb, audio, n, envelope_.data());
    agc_.process(audio, envelope_.data(), n);

    const float scale = static_cast<float>(volume_ * 32000.0 / agc_.threshold());
    for (std::size_t i = 0; i < n; ++i) {
        const bool sending = !sidetone_.empty();
        const float side = sidetone_.take();
        if (sending) mute_hang_ = mute_hang_samples;
        if (sending || mute_hang_ > 0) {
            mute_ = std::max(0.0f, mute_ - mute_down_per_sample);
            if (!sending) --mute_hang_;
        } else {
            mute_ = std::min(1.0f, mute_ + mute_up_per_sample);
        }
        const float v = audio[i] * scale * mute_ + side;
        out[i] = static_cast<std::int16_t>(std::lround(std::clamp(v, -32767.0f, 32767.0f)));
    }
    rendered_ += n;
}
