#pragma once
// The program's command line as a whole: which of its uses the arguments ask for, or
// why they ask for none. A mistyped option must not open the window as if nothing had
// been asked. Qt's own options (-platform, -style, -session, ...) are left for Qt,
// which takes them out when the application object is made.
#include <iosfwd>
#include <string>
#include <vector>

enum class CommandUse { kWindow, kSelfCheck, kRender, kHelp, kVersion, kBad };

struct CommandChoice {
    CommandUse use = CommandUse::kWindow;
    std::string reason;  // kBad: one line saying what is wrong
};

// From argv without the program name. --render takes the rest of the line for its own
// options, which the rendering reads; --help and --version win over anything else.
CommandChoice choose_command(const std::vector<std::string>& args);

// What --version prints.
extern const char* const kVersionLine;

// Runs the uses that need no window (help, version, a bad command line, rendering) and
// returns the exit status; -1 when the arguments ask for the window or the self-check.
int run_command_without_window(const CommandChoice& choice, const std::vector<std::string>& args,
                               std::istream& in, std::ostream& out, std::ostream& err,
                               bool progress);
