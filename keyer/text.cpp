/*
 * Converts the program's 16-bit texts to and from bytes and does small edits on them. No function
 * keeps state or changes its argument; each returns a fresh value. The two UTF-8 directions mirror
 * each other around surrogate pairs: a code point above U+FFFF is two units in a text and four
 * bytes in UTF-8. Input that cannot be paired or decoded yields U+FFFD instead of stopping the
 * conversion.
 */
#include "keyer/text.h"

Text upper_ascii(std::u16string_view s) {
    Text out(s);
    for (auto& c : out) c = upper_ascii(c);
    return out;
}

bool same_text_ignoring_case(std::u16string_view a, std::u16string_view b) {
    // Folding keeps the length, so unequal sizes settle the answer before either copy is made.
    return a.size() == b.size() && upper_ascii(a) == upper_ascii(b);
}

Text trim(std::u16string_view s) {
    // The kept part is b up to but not including e; in a text of blanks alone b meets e and the
    // result is empty.
    std::size_t b = 0, e = s.size();
    while (b < e && s[b] <= u' ') ++b;
    while (e > b && s[e - 1] <= u' ') --e;
    return Text(s.substr(b, e - b));
}

Text text_from_latin1(std::string_view s) {
    Text out;
    out.reserve(s.size());
    for (unsigned char c : s) out.push_back(static_cast<char16_t>(c));
    return out;
}

std::string text_to_utf8(std::u16string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 &&
            s[i + 1] <= 0xDFFF) {
            // Each half carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out.push_back(static_cast<char>(cp));
        } else if (cp < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else if (cp < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
        }
    }
    return out;
}

Text text_from_utf8(std::string_view s) {
    Text out;
    out.reserve(s.size());  // never more code units than bytes
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra == 0) {
            out.push_back(c);
            ++i;
            continue;
        }
        // The lead byte keeps 5, 4 or 3 bits of its own for 1, 2 or 3 following bytes: E2 82 AC
        // starts from 2 and ends as 0x20AC.
        char32_t cp = extra > 0 ? c & (0x3F >> extra) : 0;
        bool ok = extra > 0 && i + extra < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(u'\uFFFD');
            // Only one byte is passed over, so a good character right after a broken sequence is
            // still read.
            ++i;
            continue;
        }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
        i += extra + 1;
    }
    return out;
}

Text left(std::u16string_view s, std::size_t n) {
    return Text(s.substr(0, n));
}

std::string byte_size_text(std::uintmax_t bytes) {
    // Rounds up, so a single byte shows as 1 KB and only zero bytes as 0 KB.
    if (bytes < 1024 * 1024) return std::to_string((bytes + 1023) / 1024) + " KB";
    // Tenths of a megabyte to the nearest: 1572864 bytes give 15, shown as 1.5 MB.
    const std::uintmax_t tenths = (bytes * 10 + 512 * 1024) / (1024 * 1024);
    // Appended piece by piece: GCC 12 at -O3 sees an overlap that cannot happen in the
    // chain of string sums this once was, and warns (-Wrestrict).
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10) {
        text += '.';
        text += static_cast<char>('0' + tenths % 10);
    }
    text += " MB";
    return text;
}
