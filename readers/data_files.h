#pragma once
// Where the program's data files (county lists, effect sounds, practice texts)
// are found: a list of folders looked at in turn, so that the same program finds
// them beside itself in a portable copy and in the data folder of an install.
#include <string>
#include <vector>

// Folders in the order they are tried. An empty entry stands for the working
// folder, taken at the moment of the look-up.
using DataFolders = std::vector<std::string>;

// The path of `name` in the first folder that has it. When none has it, the path
// in the last folder (or the bare name when there are no folders), so that opening
// it gives the system's own reason.
std::string find_data_file(const DataFolders& folders, const std::string& name);

// The first folder that holds a folder called `name`, as an absolute path; empty
// when none does.
std::string find_data_folder(const DataFolders& folders, const std::string& name);

// True when some folder has `name`.
bool data_file_exists(const DataFolders& folders, const std::string& name);

// The folders as a reader would want them named in a message: absolute paths,
// separated by "; ".
std::string folders_tried(const DataFolders& folders);
