#pragma once
// The program's command line without a window: rendering a practice text to a sound
// file. It creates no window and opens no sound device, so it runs without a display.
//
//   dashwren --render INPUT OUTPUT [--wpm N] [--pitch HZ] [--spacing normal|medium|long]
//            [--volume 0..10] [--seed N]
//   dashwren --help
#include <iosfwd>
#include <string>
#include <vector>

// The program's usage, with the sound formats the installed libsndfile writes.
void print_usage(std::ostream& out);

// Whether the arguments (argv without the program name) ask for the command line
// rather than the window.
bool wants_render_command(const std::vector<std::string>& args);

// Runs it and returns the exit code: 0 done, 1 the input could not be read or the
// output not written (with the system's reason), 2 bad arguments (one line of error).
// `in` is read for the input "-"; with `progress` a progress line is kept on `err`.
int run_render_command(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                       std::ostream& err, bool progress);
