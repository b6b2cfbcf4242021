#pragma once
// The two lists of calls a contest definition may draw its stations from:
//   MASTER.SCP, the super check partial list: one active contest call a line, "#" for
//     a comment;
//   a call history file as contest loggers read it: a "!!Order!!" line naming the
//     columns ("!!Order!!,Call,Name,Exch1,"), then one call a line with its columns,
//     "#" for a comment.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The most a call history file may hold; the largest in use are a few MB.
inline constexpr std::size_t kMostCallHistoryBytes = 64u * 1024u * 1024u;
// MASTER.SCP is about half a MB.
inline constexpr std::size_t kMostScpBytes = 16u * 1024u * 1024u;

struct ScpList {
    std::vector<std::string> calls;
    std::string error;  // empty when read
    bool ok() const { return error.empty(); }
};

ScpList parse_scp(std::string_view text);
ScpList load_scp(const std::string& path);

struct CallHistory {
    std::vector<std::string> columns;            // upper case, "CALL" among them
    std::vector<std::vector<std::string>> rows;  // as many cells as columns, the call first
    std::string error;                           // empty when read
    std::size_t line = 0;                        // the line the error is on, 0 for none
    bool ok() const { return error.empty(); }

    // The column's index, or -1 when the file has none by that name (any case).
    int column(std::string_view name) const;
    // The row of a call, or nullptr.
    const std::vector<std::string>* row_of(std::string_view call) const;
    std::unordered_map<std::string, std::size_t> index;  // call -> row
};

CallHistory parse_call_history(std::string_view text);
CallHistory load_call_history(const std::string& path);
