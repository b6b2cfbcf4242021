#pragma once
// Reading a whole file with a cap on its size, for the readers of the program's own
// files (texts, county lists, effect sounds): none of them may take a file of any
// size into memory, and each names the system's reason when reading fails.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>

struct FileBytes {
    enum class Outcome { kRead, kFolder, kCannotOpen, kTooBig, kCannotRead };
    Outcome outcome = Outcome::kRead;
    std::string bytes;        // the whole file, when read
    std::string reason;       // the system's words, when it could not be opened or read
    std::uintmax_t size = 0;  // when too big: what it holds, or at least holds
    bool size_known = true;   // false when read from a pipe or device: it holds more than `size`
};

// The size of a plain file is known before reading; a pipe or device is read up to
// one byte past the cap.
FileBytes read_file_bytes(const std::string& path, std::size_t most_bytes);
// The same for a stream already open (standard input): read up to one byte past the cap.
FileBytes read_stream_bytes(std::istream& in, std::size_t most_bytes);
