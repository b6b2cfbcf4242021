/*
 * Cuts text into trimmed pieces, lines or words, and turns a failed file read into a message. The
 * functions that return string_view copy no text, so their results last only as long as the
 * caller's text does.
 */
#include "contests/text_parts.h"

#include "keyer/text.h"

// The cast matters where char is signed: UTF-8 bytes from 0x80 up would compare as negative and be
// trimmed like blanks.
std::string_view trim_view(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

std::string upper_ascii_copy(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::vector<std::string_view> split_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    // A break at the very end adds no empty line: "a\r\n\nb\n" gives "a", "" and "b", and empty
    // text gives no lines.
    while (at < text.size()) {
        std::size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
        if (text[end] == '\r' && at < text.size() && text[at] == '\n') ++at;
    }
    return lines;
}

std::vector<std::string_view> split_trimmed(std::string_view text, char sep) {
    std::vector<std::string_view> out;
    std::size_t at = 0;
    // Gives one piece more than there are separators: "a, ,b," split at a comma gives "a", "", "b"
    // and "", and empty text gives one empty piece.
    for (;;) {
        const std::size_t end = text.find(sep, at);
        out.push_back(trim_view(text.substr(at, end == std::string_view::npos ? end : end - at)));
        if (end == std::string_view::npos) return out;
        at = end + 1;
    }
}

std::vector<std::string> split_blanks(std::string_view text) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
        std::size_t end = at;
        while (end < text.size() && text[end] != ' ' && text[end] != '\t') ++end;
        if (end > at) out.emplace_back(text.substr(at, end - at));
        at = end;
    }
    return out;
}

// An empty result means the file was read.
std::string file_bytes_problem(const FileBytes& file, std::size_t most_bytes) {
    switch (file.outcome) {
        case FileBytes::Outcome::kFolder:
            return "is a folder, not a file";
        case FileBytes::Outcome::kTooBig:
            return "is too big: " + std::string(file.size_known ? "" : "more than ") +
                   byte_size_text(file.size) + ", the most is " + byte_size_text(most_bytes);
        case FileBytes::Outcome::kRead:
            return {};
        default:
            return file.reason.empty() ? "cannot be read" : file.reason;
    }
}
