#pragma once
// Reading plain text files as lines: county lists, practice texts.
//
// A byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE. Without one the bytes
// are UTF-8 when they are valid UTF-8, otherwise Windows-1252 (what older text
// files written on that system are). Lines end with CR LF, a lone LF or a lone
// CR; a break at the very end does not make an extra empty line. Lines are kept
// verbatim: no trimming.
//
// UTF-16 without a byte-order mark is recognised by its zero bytes in every other
// place.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keyer/file_bytes.h"
#include "keyer/text.h"

struct TextLines {
    std::vector<Text> lines;
    std::string error;  // empty when the file was read
    bool ok() const { return error.empty(); }
};

// The most a text file may hold: county lists are a few KB and a practice text of
// 2 MB is days of Morse; a bigger file is refused with its name and this limit,
// rather than hold the window while megabytes are decoded and shown.
inline constexpr std::size_t kMostTextBytes = 2u * 1024u * 1024u;

// A file larger than `most_bytes`, or one that cannot be opened or read, gives an
// error naming the file and the reason.
TextLines read_text_lines(const std::string& path, std::size_t most_bytes = kMostTextBytes);

// The lines of a loaded text as one text, `between` between each two. The practice
// box (LF) and --render (CR LF, as Send reads the box back) both join them here, so
// that a text sent from the window and one rendered from its file read alike.
Text join_lines(const std::vector<Text>& lines, std::u16string_view between);

// The lines of bytes read by read_file_bytes or read_stream_bytes; `named` says what
// they came from in a message ("file \"a.txt\"", "standard input").
TextLines text_lines_from(FileBytes file, const std::string& named, std::size_t most_bytes);

// The decoding and splitting on bytes already read.
Text decode_text_bytes(std::string_view bytes);
std::vector<Text> split_text_lines(std::u16string_view text);
bool is_valid_utf8(std::string_view bytes);
