#pragma once
// Saving a rendering as a sound file so that the file is either whole or not there:
// the sound goes to a temporary file in the same folder, which takes the file's name
// only once it is complete. Cancelling or a failure removes it again. A file that is
// replaced keeps its permissions; a name that is a symbolic link has its target
// replaced; a read-only file is left alone unless the caller says to replace it (the
// rules of output_file.h).
#include <cstddef>
#include <functional>
#include <string>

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

SaveOutcome save_sound_file(const std::string& path, SoundFormat format, PracticeRender& render,
                            const SaveProgress& progress = {}, bool replace_read_only = false);
