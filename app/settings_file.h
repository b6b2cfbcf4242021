#pragma once
// The settings file "morse.cfg" in the program's folder: three lines, the call
// sign, the speed and the pitch, each as the boxes held them.
#include <QString>
#include <optional>

#include "keyer/text.h"

// Each line as read; an absent line (no file, or a short one) is empty, so that
// the window keeps its own value instead of treating it as a bad number.
struct SettingsLines {
    std::optional<Text> call;
    std::optional<Text> speed;
    std::optional<Text> pitch;
};

// The folder holding the settings file: the program's own folder unless another
// was set (tests keep their files in a folder of their own). Empty restores it.
void set_settings_folder(const QString& folder);
QString settings_file_path();

// Reads the first three lines; a missing or unreadable file gives none, silently.
SettingsLines read_settings_file(const QString& path);

// Writes the three lines, each ended by CR LF, to a new file that takes the old
// one's place only once it is complete: a failure part-way leaves the old file
// whole. Returns false with the reason in `error` when it could not be written.
bool write_settings_file(const QString& path, const Text& call, const Text& speed,
                         const Text& pitch, QString* error);

// A decimal whole number (leading blanks and a sign allowed), or nothing.
std::optional<int> whole_number(std::u16string_view text);
