// dw_element_timing FILE [MIN_SILENCE_SAMPLES]: the keying's timing in a capture of
// SDL's disk driver (signed 16-bit mono samples at 8000 a second) or in a 16-bit mono
// WAV file that --render wrote. Prints the dot and how many element starts are a
// whole number of dots apart; exit status 0 when all are, 1 when not, 2 when the
// file cannot be read.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/element_timing.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "Usage: dw_element_timing FILE.raw|FILE.wav [MIN_SILENCE_SAMPLES]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "dw_element_timing: cannot read %s: %s\n", argv[1],
                     std::strerror(errno));
        return 2;
    }
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    const std::string name = argv[1];
    // A WAV file: the samples follow its "data" chunk's header.
    std::size_t from = 0;
    if (bytes.compare(0, 4, "RIFF") == 0) {
        const std::size_t data = bytes.find("data", 12);
        if (data == std::string::npos) {
            std::fprintf(stderr, "dw_element_timing: %s has no data chunk\n", argv[1]);
            return 2;
        }
        from = data + 8;
    }
    std::vector<std::int16_t> x((bytes.size() - std::min(from, bytes.size())) / 2);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[from + 2 * i]) |
                                         static_cast<unsigned char>(bytes[from + 2 * i + 1]) << 8);
    const long min_gap = argc == 3 ? std::atol(argv[2]) : 40;
    const element_timing::Timing t = element_timing::measure(x, min_gap > 0 ? min_gap : 40);
    if (t.dot == 0) {
        std::printf("too few elements: %zu\nexact 0/0 max_off -1\n", t.elements);
        return 1;
    }
    std::printf("elements %zu, dot %ld samples (%.1f wpm)\n", t.elements, t.dot, 9600.0 / t.dot);
    std::printf("exact %zu/%zu max_off %ld\n", t.exact(), t.off.size(), t.max_off());
    return t.all_exact() ? 0 : 1;
}
