#pragma once
// How characters joined in a captured stream: each character with a tone is found in
// the capture by its first non-zero sample, its tone compared sample for sample with
// its offline rendering, and the distance from the previous character compared with
// the rendered distance. A positive difference is silence the device added between
// them, a negative one samples it lost. Shared by the end-to-end test and the gap
// benchmark.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

struct StreamJoins {
    int characters_found = 0;   // characters with a tone located in the capture
    int characters_wanted = 0;  // characters with a tone in the rendering
    int tones_differing = 0;    // located characters whose tone differs from the rendering
    std::vector<long> added;    // per join: capture distance minus rendered distance
};

inline std::vector<std::int16_t> read_capture(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> s(bytes.size() / 2);
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[2 * i]) |
                                         (static_cast<std::uint8_t>(bytes[2 * i + 1]) << 8));
    return s;
}

inline StreamJoins measure_joins(const std::vector<std::int16_t>& capture,
                                 const std::vector<std::vector<std::int16_t>>& rendered) {
    StreamJoins r;
    std::size_t pos = 0;          // where the search in the capture goes on
    long offset = 0;              // start of the current character in the rendering
    long prev_expected = -1, prev_found = -1;
    for (const auto& ch : rendered) {
        std::size_t first = 0;
        while (first < ch.size() && ch[first] == 0) ++first;
        if (first == ch.size()) {  // silence only: part of the gap before the next tone
            offset += static_cast<long>(ch.size());
            continue;
        }
        std::size_t last = ch.size() - 1;
        while (ch[last] == 0) --last;
        ++r.characters_wanted;
        while (pos < capture.size() && capture[pos] == 0) ++pos;
        if (pos + (last - first) >= capture.size()) {
            offset += static_cast<long>(ch.size());
            pos = capture.size();
            continue;
        }
        ++r.characters_found;
        bool same = true;
        for (std::size_t i = first; i <= last && same; ++i) same = capture[pos + i - first] == ch[i];
        if (!same) ++r.tones_differing;
        const long expected = offset + static_cast<long>(first);
        const long found = static_cast<long>(pos);
        if (prev_expected >= 0) r.added.push_back((found - prev_found) - (expected - prev_expected));
        prev_expected = expected;
        prev_found = found;
        pos += last - first + 1;
        offset += static_cast<long>(ch.size());
    }
    return r;
}
