#pragma once
// The program's texts are sequences of 16-bit characters, as the operator typed them.
// Positions in the program's own logic count from 1; these helpers work on std::u16string.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

using Text = std::u16string;

// ASCII-only upper-casing: "a".."z" become "A".."Z", every other character stays.
constexpr char16_t upper_ascii(char16_t c) {
    return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}
Text upper_ascii(std::u16string_view s);
// Comparison that folds the ASCII letters only.
bool same_text_ignoring_case(std::u16string_view a, std::u16string_view b);
// Removes leading and trailing blanks and control characters (code <= 32).
Text trim(std::u16string_view s);
// Plain ASCII or Latin-1 bytes to text, one character per byte.
Text text_from_latin1(std::string_view s);
// Text to UTF-8, for messages and files.
std::string text_to_utf8(std::u16string_view s);
// UTF-8 to text; invalid sequences become U+FFFD.
Text text_from_utf8(std::string_view s);
// The first n characters (all of it when shorter).
Text left(std::u16string_view s, std::size_t n);
// A file size for messages: "12 KB" below a megabyte, else "3.4 MB" (1 MB = 1024 KB).
std::string byte_size_text(std::uintmax_t bytes);
