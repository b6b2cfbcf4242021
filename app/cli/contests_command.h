#pragma once
// dashwren --contests: the contest definitions found, one a line (the NAME --contest
// takes, then the title); those skipped on standard error with file, line and reason.
// The definitions are looked for as the window looks for them, without Qt.
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "contests/contest_library.h"

bool wants_contests_command(const std::vector<std::string>& args);
// 0 when every definition loaded, 1 when one was skipped.
int run_contests_command(std::ostream& out, std::ostream& err);

// Every definition, with the lists of hamradio-files, from where this program is.
ContestLibrary load_contests_for_command_line();
