#pragma once
// What the operator sets for the band: how strong the noise is, how the signals fade,
// the static and the interference, and the receiver (filter, RIT, pitch).
#include <cstdint>
#include <string>

enum class Qsb { off, slow, fast };
// The receiver's AGC: fast (a short hang and a quick recovery), slow (a longer hang,
// a slow recovery: a weak station after a loud one comes up late), or off (every
// signal as loud as it comes; strong ones may distort).
enum class AgcMode { fast, slow, off };

struct BandConditions {
    // Signal to noise of a station at the middle of the level spread, in dB, with the
    // noise counted in a 500 Hz bandwidth (so narrowing the filter improves it).
    double snr_db = 15;
    Qsb qsb = Qsb::slow;
    // A quarter of the stations flutter (3 to 30 fades a second) on top of their QSB.
    bool flutter = false;
    // Static: 0 none, 1 light, 2 moderate, 3 heavy.
    int qrn_level = 0;
    // Now and then another station sends close by.
    bool qrm = false;
    // Each tuned station's level is drawn within this many dB around the middle.
    double level_spread_db = 6;
    // The receiver: filter width (100..600 in 50 Hz steps), RIT (+-500 Hz) and the
    // operator's pitch, which is where the filter sits in the audio.
    int bandwidth_hz = 500;
    int rit_hz = 0;
    int pitch_hz = 700;
    AgcMode agc = AgcMode::fast;
    std::uint64_t seed = 1;
    // The operator's call, which an interfering station may ask to QSY.
    std::u16string my_call;

    static constexpr double min_snr_db = -10, max_snr_db = 60;
    static constexpr int min_bandwidth_hz = 100, max_bandwidth_hz = 600, bandwidth_step_hz = 50;
    static constexpr int max_rit_hz = 500;
    static constexpr int min_pitch_hz = 300, max_pitch_hz = 1500;
    static constexpr int max_qrn_level = 3;
    static constexpr double max_level_spread_db = 20;
};

// The same conditions with every value brought inside its range (the bandwidth to the
// nearest step), so that whatever a file or a caller holds is a band that can play.
BandConditions within_ranges(BandConditions c);

// Names of the QSB choices as the command line and the settings file write them.
const char* qsb_name(Qsb q);
// False (and out unchanged) when the name is not "off", "slow" or "fast".
bool qsb_from_name(const std::string& name, Qsb& out);
// The same for the AGC: "fast", "slow" or "off".
const char* agc_name(AgcMode a);
bool agc_from_name(const std::string& name, AgcMode& out);
