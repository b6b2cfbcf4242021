/*
 * Builds the set of contests on offer from definition files in a list of folders. Each file is
 * read and parsed, the call history and list files it names are loaded and checked, and only then
 * is a rules object made from it. A definition that fails at some step yields a problem with path,
 * line and reason instead of rules, and the library collects these while loading the rest. Folder
 * order matters, because a later definition replaces an earlier one with the same id.
 */
#include "contests/contest_library.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>

#include "contests/text_parts.h"
#include "readers/text_file.h"

namespace fs = std::filesystem;

namespace {

// Leaves rules null, which is how load_contest_library tells a refusal from a loaded contest.
ContestLoad refused(const std::string& path, std::size_t line, std::string reason) {
    ContestLoad out;
    out.problem = {path, line, std::move(reason)};
    return out;
}

}  // namespace

// The plain pointer stays good only while the library, or someone holding the result of shared(),
// keeps the rules alive.
const ContestRules* ContestLibrary::find(std::string_view id) const {
    return shared(id).get();
}

std::shared_ptr<const ContestRules> ContestLibrary::shared(std::string_view id) const {
    for (const auto& c : contests)
        if (c->definition().id == id) return c;
    return nullptr;
}

// The definition comes from text; path itself is not opened here. It supplies the file stem for
// read_definition, the folder for a relative call history and the name shown in problems.
ContestLoad load_contest_text(std::string_view text, const std::string& path,
                              const DataFolders& list_folders,
                              std::shared_ptr<const ReferenceData> data) {
    const fs::path p(path);
    DefinitionRead read = read_definition(text, p.stem().string(), path);
    if (!read.definition) return {nullptr, read.problem};
    // A reference into read, valid for the checks below; the definition is moved out once they
    // have all passed.
    ContestDefinition& d = *read.definition;

    std::shared_ptr<CallHistory> history;
    if (!d.call_history.empty()) {
        // The one file outside the data folders a definition may name: beside the
        // definition unless the path is absolute.
        fs::path h(d.call_history);
        // With the definition at "/a/b/x.toml", "calls.txt" becomes "/a/b/calls.txt".
        if (h.is_relative()) h = p.parent_path() / h;
        // Only a plain file: a pipe or a device named here would hold the start-up.
        std::error_code ec;
        // The error_code overloads report a failed lookup as false instead of throwing, so a bad
        // path becomes a refusal.
        if (!fs::is_regular_file(h, ec))
            return refused(path, d.call_history_line,
                           "call history file \"" + h.string() + "\": " +
                               (fs::exists(h, ec) ? "is not a plain file" : "No such file or directory"));
        history = std::make_shared<CallHistory>(load_call_history(h.string()));
        if (!history->ok())
            return refused(path, d.call_history_line,
                           "call history file \"" + h.string() + "\"" +
                               (history->line ? ", line " + std::to_string(history->line) : "") +
                               ": " + history->error);
        // Columns a field or an exchange form takes from the history are checked now, so a
        // misspelt name is refused at loading with the line that uses it.
        for (const FieldSpec& f : d.fields)
            if (f.source == FieldSource::kHistory && history->column(f.column) < 0)
                return refused(path, f.line, "the call history file has no column \"" + f.column + "\"");
        for (const ExchangeForm& f : d.forms)
            if (f.from.kind == Place::kInHistory && history->column(f.from.column) < 0)
                return refused(path, f.line,
                               "the call history file has no column \"" + f.from.column + "\"");
    }
    // Values wait here under a copy of the field's name, because the rules object that takes them
    // does not exist until every list has been read.
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
    for (const FieldSpec& f : d.fields) {
        if (f.list_file.empty()) continue;
        const std::string file = find_data_file(list_folders, f.list_file);
        const TextLines lines = read_text_lines(file);
        if (!lines.ok()) return refused(path, f.line, "list file: " + lines.error);
        std::vector<std::string> values;
        for (const Text& line : lines.lines) {
            // Trimmed and in upper case; blank lines give no value, and a file with nothing else
            // is refused.
            const std::string v = upper_ascii_copy(trim_view(text_to_utf8(line)));
            if (!v.empty()) values.push_back(v);
        }
        if (values.empty()) return refused(path, f.line, "list file \"" + f.list_file + "\" is empty");
        lists.emplace_back(f.name, std::move(values));
    }
    // Takes over the definition, so d must not be read after this line.
    auto rules = std::make_shared<ContestRules>(std::move(d), std::move(data), std::move(history));
    for (auto& [field, values] : lists) rules->set_list_values(field, std::move(values));
    return {std::move(rules), {}};
}

ContestLoad load_contest(const std::string& path, const DataFolders& list_folders,
                         std::shared_ptr<const ReferenceData> data) {
    FileBytes bytes = read_file_bytes(path, kMostDefinitionBytes);
    if (bytes.outcome != FileBytes::Outcome::kRead)
        return refused(path, 0, file_bytes_problem(bytes, kMostDefinitionBytes));
    return load_contest_text(bytes.bytes, path, list_folders, std::move(data));
}

ContestLibrary load_contest_library(const std::vector<std::string>& folders,
                                    const DataFolders& list_folders,
                                    std::shared_ptr<const ReferenceData> data) {
    ContestLibrary lib;
    lib.data = data;
    // Keyed by id, so a later file replaces an earlier one and the finished list comes out in id
    // order.
    std::map<std::string, std::shared_ptr<const ContestRules>> by_id;
    std::vector<std::string> seen;
    for (const std::string& folder : folders) {
        if (folder.empty()) continue;
        std::error_code ec;
        const fs::path canonical = fs::weakly_canonical(folder, ec);
        // When the path cannot be resolved, its spelling as given still catches an exact repeat.
        const std::string key = ec ? folder : canonical.string();
        // A portable copy's own folder is both the shipped and the user's folder.
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(key);
        std::vector<fs::path> files;
        // A folder that is missing or cannot be opened sets ec and simply adds no files, with no
        // entry in skipped.
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            if (it->path().extension() == ".toml") files.push_back(it->path());
        // Directory order is unspecified; sorting makes it predictable which of two files with one
        // id wins, namely the later name.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            ContestLoad load = load_contest(file.string(), list_folders, data);
            // Only a definition that loaded replaces another, so a broken file leaves an earlier
            // contest with the same id in place.
            if (load.rules)
                by_id[load.rules->definition().id] = std::move(load.rules);
            else
                lib.skipped.push_back(std::move(load.problem));
        }
    }
    for (auto& [id, rules] : by_id) lib.contests.push_back(std::move(rules));
    return lib;
}

// A relative or empty XDG_DATA_HOME is passed over for HOME: "/home/op" gives
// "/home/op/.local/share/dashwren". With neither usable the result is empty, which contest_folders
// leaves out.
std::string user_data_folder_from_environment() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return (fs::path(xdg) / "dashwren").string();
    if (const char* home = std::getenv("HOME"); home && *home)
        return (fs::path(home) / ".local" / "share" / "dashwren").string();
    return {};
}

// The shipped folder must come first: load_contest_library lets later folders win, so a user's
// definition overrides the shipped one with its id.
std::vector<std::string> contest_folders(const DataFolders& data_folders,
                                         const std::string& user_data_folder) {
    std::vector<std::string> folders;
    const std::string shipped = find_data_folder(data_folders, "contests");
    if (!shipped.empty()) folders.push_back(shipped);
    if (!user_data_folder.empty()) folders.push_back((fs::path(user_data_folder) / "contests").string());
    return folders;
}
