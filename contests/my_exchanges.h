#pragma once
// The operator's own exchange for each contest, kept between runs in a settings file of
// its own beside the others (contests.cfg): one "CONTEST.FIELD=VALUE" a line, CONTEST
// the name --contest takes and FIELD the definition's field ("cq-ww-dx.zone=14").
#include <map>
#include <string>
#include <string_view>
#include <vector>

inline constexpr const char* kMyExchangesFileName = "contests.cfg";

// By contest, then by field: the value the operator gave.
using MyExchanges = std::map<std::string, std::map<std::string, std::string>>;

// A line not in that form, or a value that is not text (or too long to be typed), is named in
// `problems` and passed over; the other lines are read.
MyExchanges parse_my_exchanges(std::string_view text, std::vector<std::string>* problems);

// The file's text with `kept` written into it: each value in the place of its line in
// `before`, a new one at the end, and every other line (comments, a line not
// understood) as it was, so that a write loses nothing the file held. An empty value
// is written as such: it stands for the definition's default.
std::string format_my_exchanges(const MyExchanges& kept, std::string_view before);
