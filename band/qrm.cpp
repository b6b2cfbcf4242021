/*
 * Runs one interfering station at a time, in a cycle driven by add_to: a countdown in samples
 * while none is sending, then a BandStation that is fed each block until it reports its end. Time
 * moves only through add_to, so pauses are measured in audio and not by a clock. The choices are
 * drawn from one random_, so an added or dropped draw changes what follows for the same seed.
 */
#include "band/qrm.h"

#include "band/pitch_spread.h"

namespace {

constexpr double sample_rate = 8000;

}  // namespace

Qrm::Qrm(BandRandom random) : random_(random) {
    // The first one comes soon, so that a short session hears it too.
    until_next_ = static_cast<long>(random_.between(3, 15) * sample_rate);
}

std::u16string Qrm::made_up_call(BandRandom& random) {
    static const char* const prefixes[] = {"K",  "W",  "N",  "DL", "G",  "F",  "I",  "JA",
                                           "VE", "PA", "OH", "SM", "OK", "SP", "EA", "ON",
                                           "OE", "HA", "LY", "YO", "S5", "9A", "OZ", "LA"};
    std::u16string call;
    for (const char* p = prefixes[random.below(std::size(prefixes))]; *p; ++p) call += *p;
    call += static_cast<char16_t>(u'0' + random.below(10));
    const std::uint32_t letters = 1 + random.below(3);
    for (std::uint32_t i = 0; i < letters; ++i)
        call += static_cast<char16_t>(u'A' + random.below(26));
    return call;
}

std::u16string Qrm::message(BandRandom& random, std::u16string_view my_call) {
    // Drawn before the choice of message, so its draws are spent even when the call is not used.
    const std::u16string call = made_up_call(random);
    switch (random.below(3)) {
        case 0:
            return u"CQ CQ TEST " + call + u" " + call + u" TEST";
        case 1:
            return u"QRL? QRL?";
        default:
            if (my_call.empty()) return u"QSY QSY";
            return std::u16string(my_call) + u" QSY QSY";
    }
}

std::u16string Qrm::repeated(std::u16string_view message) {
    // Two to four times, as a station calling CQ keeps calling.
    const std::uint32_t times = 2 + random_.below(3);
    std::u16string text(message);
    for (std::uint32_t i = 1; i < times; ++i) text += u" " + std::u16string(message);
    return text;
}

void Qrm::add_to(float* antenna, std::size_t n, const BandConditions& c) {
    if (!station_) {
        // Switching QRM off only holds back new stations: the countdown stands still, and one
        // already sending finishes its message.
        if (!c.qrm) return;
        until_next_ -= static_cast<long>(n);
        // Checked once a block, so a station starts at the block's first sample: with 100 left and
        // n = 256 it comes 100 samples early.
        if (until_next_ > 0) return;
        StationVoice v;
        // Around the operator's frequency, where a narrow filter does not always
        // keep it out.
        v.pitch_offset_hz = offset_at(random_.uniform(), 0);
        v.wpm = static_cast<int>(30 + random_.below(21));
        v.level_db = random_.between(-12, 12);
        station_ = std::make_unique<BandStation>(v, repeated(message(random_, c.my_call)), c.qsb,
                                                 BandRandom(random_.next()));
    }
    if (station_->add_to(antenna, n, c.pitch_hz)) {
        station_.reset();
        // The pause counts from the end of this block: 120000 to 360000 samples.
        until_next_ = static_cast<long>(random_.between(15, 45) * sample_rate);
    }
}
