/*
 * Judges a copied exchange and builds the station's question and Demo's copy from one station's
 * serial and county, each choosing its form by contest type. The functions keep no state, so they
 * can be called in any order.
 */
#include "contest/exchange_rules.h"

#include "contest/qso_engine.h"
#include "contest/simulator_state.h"

bool exchange_accepted(const Text& entry, int contest_type, const Text& county_text,
                       const Text& serial) {
    // The entry box turns what is typed into capitals, while a county list may hold
    // small letters: the county is compared as the box would show it.
    const Text e = trim(entry);
    const Text county = upper_ascii(county_text);
    // Either order passes, with no blank between: serial 12 and county ALAM accept 12ALAM and
    // ALAM12.
    if ((contest_type == kCaCounty || contest_type == kCaCountyState) &&
        (e == trim(county + serial) || e == trim(serial + county)))
        return true;
    // The serial alone is enough in every contest type. It is compared by value, so 7 matches 007,
    // but the entry goes in untrimmed and a blank makes it no number.
    if (same_number(serial, entry)) return true;
    return (contest_type == kTxCounty || contest_type == kTxCountyState) &&
           (e == trim(county + u"599") || e == trim(u"599" + county));
}

Text exchange_question(int contest_type, const Text& serial, const Text& county) {
    switch (contest_type) {
        case kRstSerial:
            return u"  NR IS " + serial + u" " + serial + u"  QSL? ";
        case kTxCounty:
        case kTxCountyState:
            return u"  NR IS 599 " + county + u"  QSL? ";
        case kCaCounty:
        case kCaCountyState:
            return u"  NR IS " + serial + u" " + county + u"  QSL? ";
        default:
            return {};
    }
}

Text exchange_copy(int contest_type, const Text& serial, const Text& county) {
    switch (contest_type) {
        case kRstSerial:
            return serial;
        case kTxCounty:
        case kTxCountyState:
            return u"599" + county;
        case kCaCounty:
        case kCaCountyState:
            return serial + county;
        default:
            return {};
    }
}
