// The text-file reader: byte-order marks, UTF-8, UTF-16 with and without a mark,
// Windows-1252, line ends, and the size limit.
#include <cstdint>
#include <cstdlib>

#include "fuzz_input_file.h"
#include "readers/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    (void)is_valid_utf8(bytes);
    const Text text = decode_text_bytes(bytes);
    const std::vector<Text> lines = split_text_lines(text);
    std::size_t kept = 0;
    for (const Text& line : lines) {
        kept += line.size();
        for (char16_t c : line)
            if (c == u'\r' || c == u'\n') std::abort();  // a line end left inside a line
    }
    if (kept > text.size()) std::abort();
    // The practice box's one pass joins the very same lines.
    if (join_text_lines(text, u"\r\n") != join_lines(lines, u"\r\n")) std::abort();

    // The same bytes from a file, with a limit the input can be on either side of.
    static FuzzInputFile file("text.txt");
    const TextLines read = read_text_lines(file.write(data, size), 512);
    if (read.ok() != (size <= 512)) std::abort();
    if (read.ok() && read.lines != lines) std::abort();
    // Inputs near the program's own limit (the long run of tools/fuzz.sh) are read
    // with it too: one byte past it is refused, anything up to it is read whole.
    if (size + 4096 > kMostTextBytes) {
        const TextLines whole = read_text_lines(file.write(data, size));
        if (whole.ok() != (size <= kMostTextBytes)) std::abort();
        if (whole.ok() && whole.lines != lines) std::abort();
    }
    return 0;
}
