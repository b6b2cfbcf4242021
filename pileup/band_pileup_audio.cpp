/*
 * Gives the pile-up two outlets: a running band, and a mix that is rendered without a device. Both
 * keep a map from a caller's id to the station id they were handed, so a caller has at most one
 * station and a later send or stop can find it. The sidetone takes another path: live it is left
 * with a keyer that sends it on its own, offline it is rendered in full before the call returns.
 */
#include "pileup/band_pileup_audio.h"

#include "keyer/quiet_ports.h"

StationVoice band_voice(const CallerVoice& voice) {
    StationVoice v;
    v.pitch_offset_hz = voice.pitch_offset_hz;
    v.wpm = voice.wpm;
    v.level_db = voice.level_db;
    v.qsb = voice.fading;
    v.flutters_with_band = voice.flutters;
    v.fading_key = voice.fading_key;
    return v;
}

BandPileupAudio::BandPileupAudio(Band& band, Keyer& sidetone) : band_(band), sidetone_(sidetone) {}

// The band is only referenced and may go on running, so the stations still listed are taken off it
// here.
BandPileupAudio::~BandPileupAudio() {
    for (const auto& [id, station] : on_air_) band_.silence(station);
}

void BandPileupAudio::send_caller(int id, const Text& text, const CallerVoice& voice) {
    // Must come first: writing over the map entry would lose the old station's id, and nothing
    // could silence it.
    stop_caller(id);
    on_air_[id] = band_.send(band_voice(voice), text);
}

void BandPileupAudio::stop_caller(int id) {
    const auto it = on_air_.find(id);
    if (it == on_air_.end()) return;
    band_.silence(it->second);
    on_air_.erase(it);
}

void BandPileupAudio::send_sidetone(const Text& text, int wpm, double pitch_hz) {
    // A text under way gives way to the new one after its current character; the
    // keyer is never waited for here.
    sidetone_.f = pitch_hz;
    sidetone_.dot_samples = Keyer::dot_samples_at(wpm);
    sidetone_.send_text = text;
    sidetone_.send_pos = 1;
    if (!sidetone_.key_down) sidetone_.start_keying();
}

void BandPileupAudio::stop_sidetone() {
    // Ends after the character that is sounding.
    sidetone_.send_text.clear();
}

// The keyer is built on the quiet ports, so quiet_ has to stay declared before keyer_.
MixPileupAudio::MixPileupAudio(BandMix& mix)
    : mix_(mix),
      quiet_(std::make_unique<QuietKeyerPorts>()),
      keyer_(std::make_unique<Keyer>(*quiet_, *quiet_, *quiet_, *quiet_)),
      buffer_(Keyer::buffer_samples) {
    keyer_->volume_position = 3;
}

MixPileupAudio::~MixPileupAudio() = default;

void MixPileupAudio::send_caller(int id, const Text& text, const CallerVoice& voice) {
    stop_caller(id);
    on_air_[id] = mix_.add_station(band_voice(voice), text);
}

void MixPileupAudio::stop_caller(int id) {
    const auto it = on_air_.find(id);
    if (it == on_air_.end()) return;
    mix_.remove_station(it->second);
    on_air_.erase(it);
}

void MixPileupAudio::send_sidetone(const Text& text, int wpm, double pitch_hz) {
    keyer_->f = pitch_hz;
    keyer_->dot_samples = Keyer::dot_samples_at(wpm);
    keyer_->build_sine_table();
    for (char16_t ch : upper_ascii(text)) {
        // The result counts bytes, two to a sample: 1600 bytes are 800 samples.
        const std::int32_t bytes = keyer_->render_char(buffer_.data(), buffer_.size(), ch);
        mix_.add_sidetone(buffer_.data(), static_cast<std::size_t>(bytes / 2));
    }
}
