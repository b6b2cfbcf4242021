#include "contests/my_exchanges.h"

#include "readers/setting_lines.h"

namespace {

// A value is what the operator types in a field (the window takes 32 characters, UTF-8
// takes up to four bytes for one).
constexpr std::size_t kLongestValue = 128;

// Text without control characters: a file that holds them is not one we wrote.
bool printable(std::string_view s) {
    for (const char c : s)
        if (static_cast<unsigned char>(c) < ' ' || c == '\x7f') return false;
    return true;
}

// "CONTEST.FIELD" split at its last dot (a contest's file name may hold dots, a
// field's name does not); false when either part is missing.
bool split_key(std::string_view key, std::string_view& contest, std::string_view& field) {
    const std::size_t dot = key.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == key.size()) return false;
    contest = key.substr(0, dot);
    field = key.substr(dot + 1);
    return printable(key) && key.find(' ') == std::string_view::npos;
}

}  // namespace

MyExchanges parse_my_exchanges(std::string_view text, std::vector<std::string>* problems) {
    MyExchanges kept;
    read_setting_lines(text, problems, [&](std::string_view key, std::string_view value) {
        std::string_view contest, field;
        if (!split_key(key, contest, field) || !printable(value) || value.size() > kLongestValue)
            return false;
        kept[std::string(contest)][std::string(field)] = std::string(value);
        return true;
    });
    return kept;
}

std::string format_my_exchanges(const MyExchanges& kept, std::string_view before) {
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [contest, fields] : kept)
        for (const auto& [field, value] : fields) values.emplace_back(contest + "." + field, value);
    return merge_setting_lines(before, values);
}
