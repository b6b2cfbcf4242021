#pragma once
// What the band's and the pile-up's benches measure in: a band with every effect on.
#include "band/conditions.h"

// QSB fast, flutter, QRN at `qrn_level`, QRM; stations spread over 10 dB.
inline BandConditions busy_band(int qrn_level) {
    BandConditions c;
    c.qsb = Qsb::fast;
    c.flutter = true;
    c.qrn_level = qrn_level;
    c.qrm = true;
    c.level_spread_db = 10;
    c.my_call = u"QX0DAH";
    return c;
}
