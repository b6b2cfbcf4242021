#pragma once
// The pile-up heard in the band. Live: each caller is a station the band sends, and
// the operator's sends go through a keyer of their own into the band's sidetone
// device. Offline (a sample to a file, a benchmark): the same into a band mix that
// the caller renders, the sidetone rendered here a character at a time.
#include <map>
#include <memory>

#include "band/band.h"
#include "band/band_mix.h"
#include "keyer/keyer.h"
#include "keyer/quiet_ports.h"
#include "pileup/pileup_audio.h"

// Where a caller's voice puts it in the band.
StationVoice band_voice(const CallerVoice& voice);

class BandPileupAudio final : public PileupAudio {
  public:
    // sidetone: a keyer whose device is band.sidetone(), opened by the owner.
    BandPileupAudio(Band& band, Keyer& sidetone);
    ~BandPileupAudio() override;

    void send_caller(int id, const Text& text, const CallerVoice& voice) override;
    void stop_caller(int id) override;
    void send_sidetone(const Text& text, int wpm, double pitch_hz) override;
    void stop_sidetone() override;

  private:
    Band& band_;
    Keyer& sidetone_;
    std::map<int, Band::StationId> on_air_;
};

class MixPileupAudio final : public PileupAudio {
  public:
    explicit MixPileupAudio(BandMix& mix);
    ~MixPileupAudio() override;

    void send_caller(int id, const Text& text, const CallerVoice& voice) override;
    void stop_caller(int id) override;
    void send_sidetone(const Text& text, int wpm, double pitch_hz) override;
    void stop_sidetone() override {}

  private:
    BandMix& mix_;
    // The offline keyer only renders: no device, no loudness draw, no text shown.
    std::unique_ptr<QuietKeyerPorts> quiet_;
    std::unique_ptr<Keyer> keyer_;
    std::vector<std::int16_t> buffer_;
    std::map<int, BandMix::StationId> on_air_;
};
