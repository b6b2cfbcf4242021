#include "app/files/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <unistd.h>

// Set by the build from the install layout (bin/ and share/dashwren/ by default).
#ifndef DASHWREN_DATA_FROM_PROGRAM
#define DASHWREN_DATA_FROM_PROGRAM "../share/dashwren"
#endif

namespace {

const QString kSettingsFileName = QStringLiteral("morse.cfg");

QString installed_data_folder(const QString& program_folder) {
    return QDir::cleanPath(
        QDir(program_folder).absoluteFilePath(QStringLiteral(DASHWREN_DATA_FROM_PROGRAM)));
}

// Asked as the program's own identity, the one its saves are made with.
bool can_make_files_in(const QString& folder) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) ==
           0;
}

QString& settings_folder_override() {
    static QString folder;
    return folder;
}

QString& history_folder_override() {
    static QString folder;
    return folder;
}

// True when the program was installed: its data folder lies beside it.
bool is_installed_program(const QString& program_folder) {
    return QFileInfo(installed_data_folder(program_folder)).isDir();
}

bool can_write(const QString& file) {
    return ::faccessat(AT_FDCWD, QFile::encodeName(file).constData(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

QString program_folder() {
    return QCoreApplication::applicationDirPath();
}

DataFolders data_folders_for(const QString& program_folder) {
    return {QDir::cleanPath(program_folder).toStdString(),
            installed_data_folder(program_folder).toStdString(), std::string()};
}

DataFolders data_folders() {
    return data_folders_for(program_folder());
}

QString practice_text_folder() {
    const std::string found = find_data_folder(data_folders(), "MorseFiles");
    return found.empty() ? QDir::current().absoluteFilePath(QStringLiteral("MorseFiles"))
                         : QString::fromStdString(found);
}

QString user_config_folder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("dashwren"));
}

SettingsLocation settings_location_for(const QString& program_folder,
                                       const QString& config_folder) {
    // A file that is there, in a folder that allows no new file, can only be saved
    // by rewriting it where it is.
    const auto in = [](const QString& folder) {
        const QString path = QDir(folder).filePath(kSettingsFileName);
        return SettingsLocation{path, QFileInfo::exists(path) && !can_make_files_in(folder)};
    };
    const SettingsLocation beside = in(program_folder);
    if (QFileInfo::exists(beside.path)) {
        if (!beside.rewrite_in_place || can_write(beside.path)) return beside;
        // Saving there can never succeed, and every close would say so: the settings
        // go to the configuration folder, from the values read here at first.
        SettingsLocation config = in(config_folder);
        config.make_folder = true;
        if (!QFileInfo::exists(config.path)) config.read_path = beside.path;
        return config;
    }
    // An installed program's own folder (/usr/bin, ~/.local/bin) is no place for a
    // user's file, even when it happens to be writable.
    if (can_make_files_in(program_folder) && !is_installed_program(program_folder)) return beside;
    SettingsLocation config = in(config_folder);
    config.make_folder = true;
    return config;
}

void set_settings_folder(const QString& folder) {
    settings_folder_override() = folder;
}

SettingsLocation settings_location() {
    if (!settings_folder_override().isEmpty())
        return {QDir(settings_folder_override()).filePath(kSettingsFileName), false};
    return settings_location_for(program_folder(), user_config_folder());
}

QString settings_file_path() {
    return settings_location().path;
}

void set_history_folder(const QString& folder) {
    history_folder_override() = folder;
}

QString history_file_path() {
    const QString name = QStringLiteral("history.sqlite");
    if (!history_folder_override().isEmpty()) return QDir(history_folder_override()).filePath(name);
    const QString program = QCoreApplication::applicationDirPath();
    // A copy that keeps its settings beside itself keeps its history there too.
    if (QFileInfo(settings_file_path()).absolutePath() == QDir(program).absolutePath())
        return QDir(program).filePath(name);
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).filePath(name);
}
