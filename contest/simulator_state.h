#pragma once
#include <array>
#include <cstdint>

#include "contest/clock.h"
#include "keyer/text.h"

// What the simulator knows about the station being worked and the contest in
// progress. There is no contact object: tuning a new station overwrites these.
struct SimulatorState {
    std::uint8_t qso_state = 0;   // the QSO engine's state, see QsoEngine
    std::int32_t wait_ticks = 0;  // 0 from a hand-over until its text has played out
    Text station_call;            // in code practice: the practice text
    Text station_msg;             // what the station sends first
    Text serial_no;
    Text station_exchange;
    Text station_reply;
    Text county;                  // may carry over from the previous station
    Text worked_calls;            // every logged call followed by "."
    std::int32_t mode_index = 0;  // latched from the mode box: 0 Run, 1 S&P, 2 Demo, 3 Practice
    DateTime start_time = 0;      // start of the 60-minute contest period
    // The period has ended (a contact was logged after it). The contest is over for
    // good, even when the window stays open because the close was given up.
    bool period_over = false;

    // The three settings texts, as read from the settings file.
    Text my_call;
    Text speed_text;
    Text pitch_text;

    // County tables, filled from the county files when a county contest is chosen.
    std::array<Text, 253> tx_counties;
    std::array<Text, 58> ca_counties;
    std::array<Text, 303> tx_county_states;
    std::array<Text, 108> ca_county_states;
};

// Indexes of the "Contest Exchange" radio group.
enum ContestType : int {
    kRstSerial = 0,
    kTxCounty = 1,
    kCaCounty = 2,
    kTxCountyState = 3,
    kCaCountyState = 4,
    kUserDefined = 5,
};

// Indexes of the "CALLS" radio group.
enum PoolChoice : int { kPoolIntern = 0, kPool5 = 1, kPool6 = 2, kPoolUsa = 3 };

// Indexes of the mode box.
enum ModeIndex : int { kModeRun = 0, kModeSnp = 1, kModeDemo = 2, kModePractice = 3 };

// The QSO engine's states (qso_state), named for the code outside the engine that
// reads or sets one; qso_engine.h tells what each means to the engine.
enum QsoStateIndex : std::uint8_t {
    kQsoStationSending = 0,      // the station's opening, a repeat or its S&P sign-off
    kQsoSendingExchange = 1,     // the station sends its exchange
    kQsoWaitingForCall = 3,      // the operator copies the call (or a practice text is due)
    kQsoWaitingForExchange = 4,  // the operator copies the exchange
    kQsoSendingSignOff = 5,      // the Run or Demo sign-off
    kQsoSignOffPlayed = 6,       // tune the next station
};
