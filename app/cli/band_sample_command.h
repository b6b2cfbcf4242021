#pragma once
// A sample of the live band on the command line: stations calling CQ, or with
// --callers a pile-up answering the operator's CQ, heard through the receiver in the
// band's conditions, saved as a sound file. No window, no device.
//
//   dashwren --band-sample OUT [--seconds N] [--qsb off|slow|fast] [--flutter]
//            [--qrn 0..3] [--qrm] [--snr DB] [--bandwidth HZ] [--rit HZ] [--pitch HZ]
//            [--wpm N] [--seed N] [--callers N [--lids P]]
#include <iosfwd>
#include <string>
#include <vector>

bool wants_band_sample_command(const std::vector<std::string>& args);

// Returns the exit code: 0 saved, 1 the file could not be written (with the system's
// reason), 2 bad arguments (one line of error), 128 + the signal when SIGINT, SIGTERM
// or SIGHUP stopped it (stop_on_signals.h).
int run_band_sample_command(const std::vector<std::string>& args, std::ostream& out,
                            std::ostream& err);
