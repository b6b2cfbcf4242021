#pragma once
// The band's sound, rendered on demand: a pure, single-threaded renderer. Whoever
// drives it (the Band between the keyer and the sound card, or the command line that
// writes a sample to a file) calls render() for the next samples; what they hear is
// decided only by the conditions, the seed and what was put in at which sample.
//
// Into the mix go:
//   - the tuned station: the characters the keyer renders, back to back, each at the
//     level drawn for the station and with its fading;
//   - band stations, each sending a text (add_station); QRM uses the same kind;
//   - the noise floor and the static, where the receiver listens;
//   - the operator's own sidetone, after the receiver: the band is muted while it sounds.
// All but the sidetone pass the receiver (filter, RIT) and its AGC.
#include <complex>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "band/band_random.h"
#include "band/conditions.h"
#include "band/fading.h"
#include "band/qrm.h"
#include "band/qrn.h"
#include "band/receiver.h"
#include "band/station.h"
#include "band/tape.h"

class BandMix {
  public:
    using StationId = std::uint64_t;

    explicit BandMix(const BandConditions& c);
    ~BandMix();

    // New settings take effect from the next sample. The seed is read only here and
    // by the constructor: a run keeps its random streams when the settings change.
    void set_conditions(const BandConditions& c);
    const BandConditions& conditions() const { return c_; }
    // Output loudness, 0..1 of full scale for the loudest the AGC lets through.
    void set_volume(double v);

    // A new tuned station: a level within the spread, and a fading of its own.
    void tune_station();
    double tuned_level_db() const { return tuned_level_db_; }
    // The keyer's next character for the tuned station; returns where it ends on the
    // tape. Each character is scaled to the station's level by its own peak, so the
    // keyer's volume and loudness draw do not change the band's levels.
    std::uint64_t add_tuned(const std::int16_t* samples, std::size_t n);
    const Tape& tuned() const { return tuned_; }
    Tape& tuned() { return tuned_; }

    // The operator's own sending, as the keyer renders it, heard as it is.
    std::uint64_t add_sidetone(const std::int16_t* samples, std::size_t n);
    const Tape& sidetone() const { return sidetone_; }

    // A station that sends text once, starting with the next sample. Its fading is its
    // own, or with a fading key the one its texts with that key share.
    StationId add_station(const StationVoice& voice, std::u16string_view text);
    // Takes it off the air at once (nothing happens for an unknown id).
    void remove_station(StationId id);
    // The stations whose text has been sent since the last call, in the order they ended.
    std::vector<StationId> take_finished();
    std::size_t stations_on_air() const { return stations_.size(); }

    void render(std::int16_t* out, std::size_t n);
    std::uint64_t samples_rendered() const { return rendered_; }

    // The noise floor's RMS at the receiver's output (before the AGC), for a station
    // of amplitude 1 in the middle of the spread.
    static double noise_rms(double snr_db);

  private:
    // The fading a station's texts share, kept under its key.
    struct KeyedFading {
        BandRandom random;
        std::shared_ptr<Fading> fading;
        Qsb qsb = Qsb::off;
        bool flutters = false;
        std::uint64_t used = 0;  // when it was last handed out, in hand-outs
    };
    std::shared_ptr<Fading> keyed_fading(const StationVoice& voice);
    void render_block(std::int16_t* out, std::size_t n);
    void apply(const BandConditions& c);

    BandConditions c_;
    double volume_ = 0.5;
    BandRandom noise_random_, tuned_random_;
    double noise_sd_ = 0;
    std::unique_ptr<Qrn> qrn_;
    Qrm qrm_;
    Receiver receiver_;
    Agc agc_;

    Tape tuned_;
    Fading tuned_fading_;
    double tuned_level_db_ = 0;
    float tuned_gain_ = 1;

    Tape sidetone_;
    float mute_ = 1;
    long mute_hang_ = 0;

    struct OnAir {
        StationId id;
        std::unique_ptr<BandStation> station;
    };
    std::vector<OnAir> stations_;
    std::vector<StationId> finished_;
    std::map<std::uint64_t, KeyedFading> keyed_;
    std::uint64_t hand_outs_ = 0;
    StationId next_id_ = 1;
    std::uint64_t rendered_ = 0;

    static constexpr std::size_t block = 256;
    std::vector<float> antenna_, audio_, envelope_;
    std::vector<std::complex<float>> baseband_;
};
