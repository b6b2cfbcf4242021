#include "band/station.h"

#include <algorithm>
#include <cmath>

#include "keyer/keyer.h"
#include "keyer/quiet_ports.h"
#include "keyer/text.h"

namespace {

// The keyer only renders: it has no device, draws no loudness and shows no text.
QuietKeyerPorts quiet;

// One keyer renders the characters of every station mixed on a thread: each station
// sets its pitch and speed before each of its characters. Its sine table, the same
// for all (full scale: volume 8 over the lowest loudness draw, 8, is a level of 1),
// takes far longer to build than a caller's call takes to render, and a pile-up
// starts a station at every call.
Keyer& renderer() {
    thread_local std::unique_ptr<Keyer> keyer;
    if (!keyer) {
        keyer = std::make_unique<Keyer>(quiet, quiet, quiet, quiet);
        keyer->volume_position = 8;
        keyer->build_sine_table();
    }
    return *keyer;
}

}  // namespace

BandStation::BandStation(const StationVoice& voice, std::u16string_view text, Qsb qsb,
                         BandRandom random)
    : BandStation(voice, text,
                  std::make_shared<Fading>(random, voice.qsb ? qsb : Qsb::off, voice.flutter_hz)) {}

BandStation::BandStation(const StationVoice& voice, std::u16string_view text,
                         std::shared_ptr<Fading> fading)
    : voice_(voice),
      text_(upper_ascii(text)),
      level_(std::pow(10.0, voice.level_db / 20) / 32767.0),
      fading_(fading ? std::move(fading) : std::make_shared<Fading>()),
      dot_samples_(Keyer::dot_samples_at(voice.wpm)),
      buffer_(Keyer::buffer_samples) {}

BandStation::~BandStation() = default;

bool BandStation::add_to(float* antenna, std::size_t n, int pitch_hz) {
    for (std::size_t i = 0; i < n && !done_; ++i) {
        while (at_ == length_) {
            if (next_char_ == text_.size()) {
                done_ = true;
                return true;
            }
            // Read for every character, so the station moves with the operator's pitch.
            Keyer& keyer = renderer();
            keyer.f = pitch_hz + voice_.pitch_offset_hz;
            keyer.dot_samples = dot_samples_;
            length_ = static_cast<std::size_t>(
                keyer.render_char(buffer_.data(), buffer_.size(), text_[next_char_++]) / 2);
            at_ = 0;
        }
        antenna[i] += static_cast<float>(buffer_[at_++] * level_ * fading_->next());
    }
    return done_;
}
