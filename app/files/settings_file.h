#pragma once
// The settings file "morse.cfg": three lines, the call sign, the speed and the
// pitch, each as the boxes held them. Where it lives is decided in files/app_paths.h.
#include <QString>
#include <optional>
#include <string>

#include "app/files/app_paths.h"
#include "keyer/text.h"

// Each line as read; an absent line (no file, or a short one) is empty, so that
// the window keeps its own value instead of treating it as a bad number.
struct SettingsLines {
    std::optional<Text> call;
    std::optional<Text> speed;
    std::optional<Text> pitch;
    // Set when the three lines read hold control characters (a binary file, or one
    // overwritten by something else): none of its lines is taken.
    QString not_text;
};

// Reads the first three lines; a missing or unreadable file gives none, silently.
// A file that is not text gives none either, and says so in `not_text`.
SettingsLines read_settings_file(const QString& path);

// Writes the three lines, each ended by CR LF, to a new file that takes the old
// one's place only once it is complete: a failure part-way leaves the old file
// whole. With `rewrite_in_place`, a file whose
// folder allows no new file is rewritten where it is instead, flushed to the disk
// and checked; should that fail, the old bytes are written back as far as they can
// be. Returns false with the reason in `error` when it could not be written.
bool write_settings_file(const QString& path, const Text& call, const Text& speed,
                         const Text& pitch, QString* error, bool rewrite_in_place = false);

// Writes `bytes` to a new file that takes the old one's place only once it is
// complete and flushed: a failure part-way leaves the old file whole. `no_new_file`
// is set when not even the new file could be made (a folder that allows none).
bool write_file_whole(const QString& path, const std::string& bytes, QString* error,
                      bool* no_new_file = nullptr);

// Writes the settings where the location rules put them: in place where the rules
// say so, and into the configuration folder, made first, on a first save there.
bool save_settings(const SettingsLocation& where, const Text& call, const Text& speed,
                   const Text& pitch, QString* error);

// A decimal whole number (leading blanks and a sign allowed), or nothing.
std::optional<int> whole_number(std::u16string_view text);
