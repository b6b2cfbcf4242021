#pragma once
// Small text helpers the contest readers share. The readers work on bytes (UTF-8 or
// plain ASCII): calls, fields and file lines are ASCII in every list they read.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "keyer/file_bytes.h"

std::string_view trim_view(std::string_view s);
std::string upper_ascii_copy(std::string_view s);
// The text's lines, with CR LF, LF or CR as the break.
std::vector<std::string_view> split_lines(std::string_view text);
// Splits at `sep`, trimming each piece; empty pieces are kept.
std::vector<std::string_view> split_trimmed(std::string_view text, char sep);
// Splits at blanks and tabs; no empty pieces.
std::vector<std::string> split_blanks(std::string_view text);
// Why a file could not be read, in words for a message ("too big: 70 MB, the most
// is 64 MB", "No such file or directory").
std::string file_bytes_problem(const FileBytes& file, std::size_t most_bytes);
