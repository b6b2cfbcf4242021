#pragma once
// Reading a contest definition from its TOML text and checking every part of it. A
// definition that is wrong in any way is refused with the line and the reason, so
// that what a user wrote either works as written or says why not.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "contests/definition.h"

// The most a definition file may hold: the longest shipped one is a few KB.
inline constexpr std::size_t kMostDefinitionBytes = 256u * 1024u;
// The most fields one exchange may have.
inline constexpr std::size_t kMostExchangeFields = 8;

struct DefinitionProblem {
    std::string file;
    std::size_t line = 0;  // 0 when the reason is the file's as a whole
    std::string reason;
    // "file:line: reason" (or "file: reason").
    std::string message() const;
};

struct DefinitionRead {
    std::optional<ContestDefinition> definition;
    DefinitionProblem problem;  // when there is no definition
};

// Checks the text alone; files it names (a list file, a call history file) are
// checked when the definition is put to use (contest_library.h). `id` is the name
// --contest takes, `file` the file's name for messages.
DefinitionRead read_definition(std::string_view text, const std::string& id,
                               const std::string& file);
// The same from a file, refused when larger than kMostDefinitionBytes.
DefinitionRead read_definition_file(const std::string& path);

// A place as a definition writes it ("w_ve", "dx", "district:5", "history:NR"); false
// when it names none.
bool parse_place(std::string_view text, Place& place);
