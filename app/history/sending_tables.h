#pragma once
// The sending drills' sessions in the history: what was to be sent, what was decoded,
// the score, the timing figures (means and spreads in dits) and the tally per
// character ("A 3 1;B 2 0": sent, wrong). A table of its own, made when the first
// session is kept, so that a history file without sending drills stays as it is.
inline constexpr const char* kSendingTables[] = {
    "CREATE TABLE IF NOT EXISTS sending_sessions (id INTEGER PRIMARY KEY,"
    " started TEXT NOT NULL, ended TEXT NOT NULL, wpm INTEGER NOT NULL, asked TEXT NOT NULL,"
    " decoded TEXT NOT NULL, percent INTEGER NOT NULL,"
    " dit_mean REAL NOT NULL, dit_spread REAL NOT NULL, dah_mean REAL NOT NULL,"
    " dah_spread REAL NOT NULL, element_gap_mean REAL NOT NULL, element_gap_spread REAL NOT NULL,"
    " char_gap_mean REAL NOT NULL, char_gap_spread REAL NOT NULL, word_gap_mean REAL NOT NULL,"
    " word_gap_spread REAL NOT NULL, dah_dit_ratio REAL NOT NULL, tally TEXT NOT NULL)",
};
