#pragma once
// Every contest definition the program finds: the shipped ones in the data folder's
// contests/ and the user's own in contests/ of the user's data folder. A definition
// that cannot be used is skipped with its file, line and reason; the others load.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "contests/contest_rules.h"
#include "contests/definition_reader.h"
#include "readers/data_files.h"

struct ContestLibrary {
    // By name; a user's definition of the same name as a shipped one takes its place.
    std::vector<std::shared_ptr<const ContestRules>> contests;
    std::vector<DefinitionProblem> skipped;
    std::shared_ptr<const ReferenceData> data;

    const ContestRules* find(std::string_view id) const;
    // The same, for a user that keeps the definition (null when there is none).
    std::shared_ptr<const ContestRules> shared(std::string_view id) const;
};

// folders: where definitions are looked for, in order (a later folder's definition
// replaces an earlier one's of the same name). list_folders: where a list_file is
// found (the data folders). A folder that does not exist holds nothing.
ContestLibrary load_contest_library(const std::vector<std::string>& folders,
                                    const DataFolders& list_folders,
                                    std::shared_ptr<const ReferenceData> data);

// A definition file checked and put to use; what is wrong in the files it names
// (a list file, the call history file) is its problem.
struct ContestLoad {
    std::shared_ptr<const ContestRules> rules;
    DefinitionProblem problem;  // when there are no rules
};
ContestLoad load_contest(const std::string& path, const DataFolders& list_folders,
                         std::shared_ptr<const ReferenceData> data);
// The same for a definition's text already read (the fuzz target's way in).
ContestLoad load_contest_text(std::string_view text, const std::string& path,
                              const DataFolders& list_folders,
                              std::shared_ptr<const ReferenceData> data);

// The user's data folder: $XDG_DATA_HOME/dashwren, or ~/.local/share/dashwren; empty
// when neither can be told.
std::string user_data_folder_from_environment();

// Where definitions are looked for: contests/ of the data folders (the shipped ones),
// then contests/ of the user's data folder (which in a portable copy is the program's
// own folder, and so the same folder).
std::vector<std::string> contest_folders(const DataFolders& data_folders,
                                         const std::string& user_data_folder);
