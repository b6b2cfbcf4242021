// The tape between a keyer and the band's mix: what is appended comes out in order,
// all of it, however large the buffer, and the end it reports is where the buffer ends.
#include <gtest/gtest.h>

#include <vector>

#include "band/tape.h"

namespace {

// A ramp that never repeats within a buffer, so a sample out of place shows.
std::vector<std::int16_t> ramp(std::size_t n, int from) {
    std::vector<std::int16_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = static_cast<std::int16_t>((from + int(i)) % 30000);
    return v;
}

TEST(Tape, EverySampleComesOutInOrderWhateverTheBufferSize) {
    const std::size_t big = Tape::initial_capacity;
    struct Case {
        const char* what;
        std::vector<std::size_t> buffers;  // appended one after the other
        std::size_t taken_between;         // samples taken after each append
    } cases[] = {
        {"characters, taken as they come", {4000, 9000, 500}, 3000},
        {"one buffer that fills the tape exactly", {big}, 0},
        {"a slow text rendered at once", {3 * big + 17}, 0},
        {"a partly read tape that must grow across its wrap", {big - 100, 5000, 2 * big}, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tape tape;
        std::vector<float> expected, got;
        std::uint64_t written = 0;
        int from = 0;
        for (std::size_t n : c.buffers) {
            const auto samples = ramp(n, from);
            from += static_cast<int>(n);
            written += n;
            EXPECT_EQ(tape.append(samples.data(), n, 0.5f), written);
            for (std::int16_t s : samples) expected.push_back(s * 0.5f);
            for (std::size_t i = 0; i < c.taken_between && !tape.empty(); ++i)
                got.push_back(tape.take());
        }
        EXPECT_EQ(tape.write_count(), written);
        while (!tape.empty()) got.push_back(tape.take());
        EXPECT_EQ(got, expected);
        EXPECT_EQ(tape.read_count(), written);
        EXPECT_GE(tape.capacity(), Tape::initial_capacity);
    }
}

}  // namespace
