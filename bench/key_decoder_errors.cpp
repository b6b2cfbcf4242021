// How well the decoder of the operator's sending reads: the character error rate
// (edit distance over the text's length) on keying made up from many seeds, at 10,
// 20, 30 and 40 wpm with 0, 15 and 30 % jitter in every element and gap, the decoder
// expecting the speed sent ("expected") or 20 wpm whatever is sent ("from 20").
//
//   key_decoder_errors [SEEDS]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "key/generated_keying.h"
#include "key/send_decoder.h"

namespace {

const std::u16string text =
    u"CQ CQ TEST DL1ABC DL1ABC TEST 5NN 14 TU 73 THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG "
    u"0123456789 K1ZZ/P W9/G3XYZ R? AR = VERY GOOD SENDING ES IS EH HI OM MO TT EE 0O";

std::size_t edit_distance(const std::u16string& a, const std::u16string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t up = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

double error_rate(int wpm, double jitter, int expect_wpm, int seeds) {
    std::size_t errors = 0, chars = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        key::KeyingStyle style;
        style.wpm = wpm;
        style.jitter = jitter;
        style.seed = static_cast<std::uint32_t>(seed);
        key::SendDecoder decoder(expect_wpm);
        for (const key::Mark& m : key::generate_keying(text, style)) decoder.mark(m);
        decoder.flush();
        errors += edit_distance(decoder.text(), text);
        chars += text.size();
    }
    return 100.0 * static_cast<double>(errors) / static_cast<double>(chars);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::printf("character error rate, %%, %d seeds x %zu characters each\n", seeds, text.size());
    std::printf("%-6s %-10s %10s %10s\n", "wpm", "jitter", "expected", "from 20");
    for (int wpm : {10, 20, 30, 40})
        for (double jitter : {0.0, 0.15, 0.30})
            std::printf("%-6d %-10.0f %10.3f %10.3f\n", wpm, jitter * 100,
                        error_rate(wpm, jitter, wpm, seeds), error_rate(wpm, jitter, 20, seeds));
    return 0;
}
