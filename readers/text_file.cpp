#include "readers/text_file.h"

#include "keyer/file_bytes.h"

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned
// bytes keep their Latin-1 control codes so nothing is lost.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

Text from_cp1252(std::string_view bytes) {
    Text out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes)
        out.push_back(c >= 0x80 && c < 0xA0 ? kCp1252High[c - 0x80] : static_cast<char16_t>(c));
    return out;
}

Text from_utf16(std::string_view bytes, bool big_endian) {
    Text out;
    out.reserve(bytes.size() / 2 + 1);
    std::size_t i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        auto a = static_cast<unsigned char>(bytes[i]);
        auto b = static_cast<unsigned char>(bytes[i + 1]);
        out.push_back(static_cast<char16_t>(big_endian ? (a << 8) | b : (b << 8) | a));
    }
    // A stray last byte cannot be a character: show that something was there.
    if (i < bytes.size()) out.push_back(u'\uFFFD');
    return out;
}

bool starts_with(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// UTF-16 saved without a byte-order mark (some editors do): text in Latin letters
// then has a zero byte in every other place, the high half of each character. A
// few characters beyond Latin-1 may break the pattern; 8-bit text never has it.
// Gives 0 when the bytes do not look so, else 'l' (little-endian) or 'b'.
char utf16_without_mark(std::string_view bytes) {
    const std::size_t pairs = bytes.size() / 2;
    if (pairs == 0) return 0;
    std::size_t even_zero = 0, odd_zero = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        even_zero += bytes[i] == '\0';
        odd_zero += bytes[i + 1] == '\0';
    }
    const auto most = [pairs](std::size_t n) { return n * 4 >= pairs * 3; };
    const auto few = [pairs](std::size_t n) { return n * 4 < pairs; };
    if (most(odd_zero) && few(even_zero)) return 'l';
    if (most(even_zero) && few(odd_zero)) return 'b';
    return 0;
}

}  // namespace

bool is_valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t min;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + extra >= s.size()) return false;
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            auto cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

Text decode_text_bytes(std::string_view bytes) {
    if (starts_with(bytes, "\xEF\xBB\xBF")) return text_from_utf8(bytes.substr(3));
    if (starts_with(bytes, "\xFF\xFE")) return from_utf16(bytes.substr(2), false);
    if (starts_with(bytes, "\xFE\xFF")) return from_utf16(bytes.substr(2), true);
    if (const char order = utf16_without_mark(bytes)) return from_utf16(bytes, order == 'b');
    if (is_valid_utf8(bytes)) return text_from_utf8(bytes);
    return from_cp1252(bytes);
}

namespace {

// Gives each line of `text` to `line`, in order: where a line ends is decided here
// alone, for the lines one by one and for the lines joined.
template <class Line>
void for_each_line(std::u16string_view text, Line&& line) {
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (c == u'\r' || c == u'\n') {
            line(text.substr(start, i - start));
            i += (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size()) line(text.substr(start));
}

}  // namespace

std::vector<Text> split_text_lines(std::u16string_view text) {
    std::vector<Text> lines;
    // Room for every line at once: a list may have hundreds of thousands.
    std::size_t breaks = 0;
    for (char16_t c : text) breaks += c == u'\r' || c == u'\n';
    lines.reserve(breaks + 1);
    for_each_line(text, [&lines](std::u16string_view l) { lines.emplace_back(l); });
    return lines;
}

Text join_text_lines(std::u16string_view text, std::u16string_view between) {
    Text joined;
    joined.reserve(text.size());
    bool first = true;
    for_each_line(text, [&](std::u16string_view l) {
        if (!first) joined += between;
        first = false;
        joined += l;
    });
    return joined;
}

TextLines read_text_lines(const std::string& path, std::size_t most_bytes) {
    return text_lines_from(read_file_bytes(path, most_bytes), "file \"" + path + "\"", most_bytes);
}

namespace {

// What went wrong reading a text file, named as `named`; empty when it was read.
std::string file_error(const FileBytes& file, const std::string& named, std::size_t most_bytes) {
    switch (file.outcome) {
        case FileBytes::Outcome::kFolder:
            return "Cannot open " + named + ". It is a folder, not a file.";
        case FileBytes::Outcome::kCannotOpen:
            return "Cannot open " + named + ". " +
                   (file.reason.empty() ? "The file could not be opened." : file.reason);
        case FileBytes::Outcome::kTooBig:
            // A pipe or device is read only to one byte past the limit: all that is
            // known is that it holds more.
            return "Cannot read " + named + ". It holds " +
                   (file.size_known ? byte_size_text(file.size)
                                    : "more than " + byte_size_text(most_bytes)) +
                   "; text files of more than " + byte_size_text(most_bytes) + " are not read.";
        case FileBytes::Outcome::kCannotRead:
            return "Cannot read " + named + ". " +
                   (file.reason.empty() ? "The file could not be read." : file.reason);
        case FileBytes::Outcome::kRead:
            break;
    }
    return {};
}

}  // namespace

TextLines text_lines_from(FileBytes file, const std::string& named, std::size_t most_bytes) {
    TextLines result;
    result.error = file_error(file, named, most_bytes);
    if (result.ok()) result.lines = split_text_lines(decode_text_bytes(file.bytes));
    return result;
}

JoinedText read_joined_text(const std::string& path, std::u16string_view between,
                            std::size_t most_bytes) {
    const FileBytes file = read_file_bytes(path, most_bytes);
    JoinedText result;
    result.error = file_error(file, "file \"" + path + "\"", most_bytes);
    if (result.ok()) result.text = join_text_lines(decode_text_bytes(file.bytes), between);
    return result;
}

Text join_lines(const std::vector<Text>& lines, std::u16string_view between) {
    Text text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) text += between;
        text += lines[i];
    }
    return text;
}
