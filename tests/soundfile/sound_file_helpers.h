/*
 * Lets a test check what was saved by decoding the whole file to 16-bit samples and listing the
 * folder for leftovers. A file that cannot be opened is reported through a flag, leaving the test
 * to decide whether that is a failure.
 */
#pragma once
// Reading a sound file back with libsndfile, and a folder of the test's own.
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contest/temp_folder.h"

struct SoundFileContents {
    bool opened = false;
    int sample_rate = 0;
    int channels = 0;
    int major_format = 0;
    std::vector<std::int16_t> samples;
    int peak() const {
        int p = 0;
        // Widened to int because the magnitude of -32768 does not fit in 16 bits.
        for (std::int16_t s : samples) p = std::max(p, std::abs(static_cast<int>(s)));
        return p;
    }
};

inline SoundFileContents read_sound_file(const std::string& path) {
    SoundFileContents c;
    SF_INFO info{};
    SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
    if (!f) return c;
    c.opened = true;
    c.sample_rate = info.samplerate;
    c.channels = info.channels;
    c.major_format = info.format & SF_FORMAT_TYPEMASK;
    c.samples.resize(static_cast<std::size_t>(info.frames * info.channels));
    // Trims to the items really read, counted over all channels, in case the header promised more.
    c.samples.resize(static_cast<std::size_t>(
        sf_read_short(f, c.samples.data(), static_cast<sf_count_t>(c.samples.size()))));
    sf_close(f);
    return c;
}

// The names of the files in a folder, hidden ones included.
inline std::vector<std::string> files_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.push_back(e.path().filename().string());
    // Directory order is unspecified; sorting lets tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}
