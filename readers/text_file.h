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

// The lines of a loaded text as one text, `between` between each two. --render joins
// them here with CR LF, as Send reads the practice box back; the box has them joined
// with LF by read_joined_text, which splits and joins them the same way, so that a
// text sent from the window and one rendered from its file read alike.
Text join_lines(const std::vector<Text>& lines, std::u16string_view between);

// A whole file's lines joined by `between`, as join_lines(read_text_lines(path).lines,
// between) gives them, without a text for each line on the way: a practice text of
// 2 MB may hold 700,000 lines.
struct JoinedText {
    Text text;
    std::string error;  // empty when the file was read
    bool ok() const { return error.empty(); }
};
JoinedText read_joined_text(const std::string& path, std::u16string_view between,
                            std::size_t most_bytes = kMostTextBytes);

// The lines of bytes read by read_file_bytes or read_stream_bytes; `named` says what
// they came from in a message ("file \"a.txt\"", "standard input").
TextLines text_lines_from(FileBytes file, const std::string& named, std::size_t most_bytes);

// The decoding and splitting on bytes already read.
Text decode_text_bytes(std::string_view bytes);
std::vector<Text> split_text_lines(std::u16string_view text);
// join_lines(split_text_lines(text), between), in one pass.
Text join_text_lines(std::u16string_view text, std::u16string_view between);
bool is_valid_utf8(std::string_view bytes);
