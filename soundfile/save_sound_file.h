#pragma once
// Saving a rendering as a sound file so that the file is either whole or not there:
// the sound goes to a temporary file in the same folder, which takes the file's name
// only once it is complete. Cancelling or a failure removes it again. A file that is
// replaced keeps its permissions; a name that is a symbolic link has its target
// replaced; a read-only file is left alone unless the caller says to replace it, and a
// name that is not a regular file (a named pipe, a device, a folder) is refused (the
// rules of output_file.h).
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "practice/practice_render.h"
#include "soundfile/sound_writer.h"

struct SaveOutcome {
    enum State { saved, cancelled, failed };
    State state = failed;
    std::string error;       // for failed: what went wrong, in the system's words
    bool read_only = false;  // failed because the file is read-only
};

// Called after each character with the characters done and the total; returning
// false cancels the save.
using SaveProgress = std::function<bool(std::size_t done, std::size_t total)>;

// With a seed, the same sound gives the same file byte for byte in every format
// (sound_writer.h).
SaveOutcome save_sound_file(const std::string& path, SoundFormat format, PracticeRender& render,
                            const SaveProgress& progress = {}, bool replace_read_only = false,
                            std::optional<std::uint64_t> seed = {});

// Any sound given a piece at a time: next() puts the next piece in `piece` (cleared
// first) and says how far it has come in `done` of `total`; it returns false once
// everything was given. `total_samples` is how long it will be, for the formats that
// cannot hold everything. The file is whole or not there, as above.
using SoundPieces =
    std::function<bool(std::vector<std::int16_t>& piece, std::size_t& done, std::size_t& total)>;
SaveOutcome save_sound_pieces(const std::string& path, SoundFormat format,
                              std::uint64_t total_samples, const SoundPieces& next,
                              const SaveProgress& progress = {},
                              bool replace_read_only = false,
                              std::optional<std::uint64_t> seed = {});
