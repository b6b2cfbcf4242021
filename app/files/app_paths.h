#pragma once
// Where the program finds its data files and keeps its settings and its history,
// whatever the working folder. Two layouts are served by the same rules:
//   a portable copy (and the build tree): the program and its data in one folder,
//     morse.cfg beside the program;
//   an install: the program in <prefix>/bin, the data in <prefix>/share/dashwren,
//     morse.cfg in the user's configuration folder.
#include <QString>

#include "readers/data_files.h"

// The folder that holds the program file.
QString program_folder();

// The folders the data files are looked up in, in order: the program's own folder,
// the install's data folder beside it (../share/dashwren), and last the working
// folder, where a program started in its data folder has always found them.
DataFolders data_folders_for(const QString& program_folder);
DataFolders data_folders();

// The MorseFiles folder found in the data folders; when there is none, the one
// in the working folder (where the open dialog then starts, empty or not).
QString practice_text_folder();

// The user's own folder for the program's settings (e.g. ~/.config/dashwren).
QString user_config_folder();

struct SettingsLocation {
    SettingsLocation(QString path = {}, bool rewrite_in_place = false, bool make_folder = false,
                     QString read_path = {})
        : path(std::move(path)),
          rewrite_in_place(rewrite_in_place),
          make_folder(make_folder),
          read_path(std::move(read_path)) {}

    QString path;
    // The file sits in a folder that cannot be written: when no new file can be
    // made beside it to take its place, it is rewritten where it is.
    bool rewrite_in_place = false;
    // The user's configuration folder, which does not exist before the first save.
    // No other folder is ever made: a folder that is not there is a fault to report.
    bool make_folder = false;
    // Where the settings are read from when that is not `path`: the morse.cfg of a
    // copy whose folder and file may both not be written, read until the first save
    // has put the settings into the configuration folder.
    QString read_path;
    QString read_from() const { return read_path.isEmpty() ? path : read_path; }
};

// The settings file of a program in `program_folder`:
//   the program's folder holds a morse.cfg: that one;
//   a portable copy whose folder is writable: morse.cfg beside the program;
//   otherwise morse.cfg in `config_folder`, made at the first save.
// Wherever it is, a file in a folder that allows no new file is rewritten in place.
// A morse.cfg beside the program that can be neither replaced nor rewritten (a copy
// on a read-only medium) is read, and the settings saved in `config_folder`.
SettingsLocation settings_location_for(const QString& program_folder, const QString& config_folder);

// The folder holding the settings file: the one the location rules choose unless
// another was set (tests keep their files in a folder of their own; a file there is
// only ever replaced whole, never rewritten in place). Empty restores the rules.
void set_settings_folder(const QString& folder);
SettingsLocation settings_location();
QString settings_file_path();

// Where the history lives: history.sqlite in the user's data folder, or beside
// the program when the settings file is kept there too (a portable copy). A folder
// set here (tests) overrides both; empty restores the default.
void set_history_folder(const QString& folder);
QString history_file_path();
