#include "app/cli/contests_command.h"

#include <unistd.h>

#include <filesystem>
#include <iomanip>
#include <ostream>

// Set by the build from the install layout, as for the window's data folders.
#ifndef DASHWREN_DATA_FROM_PROGRAM
#define DASHWREN_DATA_FROM_PROGRAM "../share/dashwren"
#endif

namespace fs = std::filesystem;

namespace {

std::string program_folder_of_this_process() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.parent_path().string();
}

}  // namespace

bool wants_contests_command(const std::vector<std::string>& args) {
    return args.size() == 1 && args[0] == "--contests";
}

ContestLibrary load_contests_for_command_line() {
    const std::string program = program_folder_of_this_process();
    DataFolders data;
    if (!program.empty()) {
        data.push_back(program);
        data.push_back((fs::path(program) / DASHWREN_DATA_FROM_PROGRAM).lexically_normal().string());
    }
    data.push_back(std::string());
    // A portable copy keeps the user's files beside itself, as the window does: one
    // with its settings file there, or one in a folder it may write that is not an
    // install's.
    std::error_code ec;
    const bool portable =
        !program.empty() &&
        (fs::exists(fs::path(program) / "morse.cfg", ec) ||
         (!fs::is_directory(data[1], ec) && ::access(program.c_str(), W_OK | X_OK) == 0));
    const std::string user = portable ? program : user_data_folder_from_environment();
    auto lists = std::make_shared<ReferenceData>(ReferenceData::load(kHamradioFilesFolder));
    return load_contest_library(contest_folders(data, user), data, std::move(lists));
}

int run_contests_command(std::ostream& out, std::ostream& err) {
    const ContestLibrary lib = load_contests_for_command_line();
    for (const auto& c : lib.contests) {
        out << std::left << std::setw(24) << c->definition().id << ' ' << c->definition().title << '\n';
        if (!c->note().empty()) err << "dashwren: " << c->definition().id << ": " << c->note() << '\n';
    }
    for (const DefinitionProblem& p : lib.skipped) err << "dashwren: skipped " << p.message() << '\n';
    return lib.skipped.empty() ? 0 : 1;
}
