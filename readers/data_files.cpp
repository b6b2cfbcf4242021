/*
 * Each look-up walks the folders front to back and asks the file system afresh, so an earlier
 * folder hides a later one and nothing is remembered between calls. File system errors go into an
 * error_code that is not read: a folder that cannot be examined counts as not having the name.
 */
#include "readers/data_files.h"

#include <filesystem>

namespace fs = std::filesystem;

namespace {

// An absolute `name` replaces the folder when joined.
fs::path in_folder(const std::string& folder, const std::string& name) {
    return folder.empty() ? fs::path(name) : fs::path(folder) / name;
}

}  // namespace

std::string find_data_file(const DataFolders& folders, const std::string& name) {
    std::error_code ec;
    for (const std::string& folder : folders) {
        const fs::path path = in_folder(folder, name);
        // A folder called `name` counts as found too.
        if (fs::exists(path, ec)) return path.string();
    }
    return in_folder(folders.empty() ? std::string() : folders.back(), name).string();
}

std::string find_data_folder(const DataFolders& folders, const std::string& name) {
    std::error_code ec;
    for (const std::string& folder : folders) {
        const fs::path path = in_folder(folder, name);
        // A plain file of that name is passed over and the search goes on.
        if (fs::is_directory(path, ec)) return fs::absolute(path, ec).lexically_normal().string();
    }
    return {};
}

bool data_file_exists(const DataFolders& folders, const std::string& name) {
    std::error_code ec;
    for (const std::string& folder : folders)
        if (fs::exists(in_folder(folder, name), ec)) return true;
    return false;
}

std::string folders_tried(const DataFolders& folders) {
    std::string text;
    std::error_code ec;
    for (const std::string& folder : folders) {
        if (!text.empty()) text += "; ";
        const fs::path path = folder.empty() ? fs::current_path(ec) : fs::path(folder);
        text += fs::absolute(path, ec).lexically_normal().string();
    }
    return text;
}
