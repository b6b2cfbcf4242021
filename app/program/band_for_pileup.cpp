#include "app/program/band_for_pileup.h"

Band* BandForPileup::heard_band() const {
    // Off, or out of the path in Code Practice: the pile-up has nothing to play in.
    return band_.in_sound_path() ? band_.band() : nullptr;
}

int BandForPileup::callers() const {
    return band_.settings().callers;
}

int BandForPileup::lid_percent() const {
    return band_.settings().lid_percent;
}

double BandForPileup::level_spread_db() const {
    return band_.settings().conditions.level_spread_db;
}

CallerSpeedRange BandForPileup::caller_speeds() const {
    return band_.settings().caller_speeds;
}

Text BandForPileup::cq_text() const {
    return text_from_utf8(band_.settings().cq_text);
}

bool BandForPileup::logger_keys() const {
    return band_.settings().logger_keys;
}
