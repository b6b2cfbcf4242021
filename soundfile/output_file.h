#pragma once
// An output the user may already own. A name that is a symbolic link is written
// through: its target is replaced (by a new file renamed over it), and the link stays.
// A file that is replaced keeps its permissions, so a private file stays private. A
// file whose permissions allow no writing is refused unless the caller was told to
// replace it anyway; the permissions are read from the file itself, so that they hold
// for a user who may write anywhere (root) too.
//
// A name that is not a regular file (a named pipe, a device, a socket, a folder) is
// said so, for a save to refuse it: replacing it by a file would take away what a
// reader of the pipe or the device waits for, and a file written into it could not be
// made whole first. A regular file with other hard links is replaced under this name
// only: the other names keep the old content, as with any save that renames a
// finished file into place.
#include <sys/types.h>
#include <string>

struct OutputFile {
    std::string path;    // as given
    std::string target;  // the file that is written: path, or where its links lead
    bool exists = false;
    bool is_link = false;
    bool read_only = false;
    mode_t mode = 0;  // the existing file's permission bits
    uid_t owner = 0;
    gid_t group = 0;
    std::string error;  // the links could not be followed (a loop, too deep)
    // "It is a named pipe, not a regular file" and the like; empty for a regular file.
    std::string not_a_file;
};

OutputFile inspect_output(const std::string& path);

// "Cannot write file "PATH". It is read-only; ..." for a refused output.
std::string read_only_refusal(const OutputFile& out, const std::string& how_to_force);

// Gives the new file at descriptor fd the permissions (and, where the system allows
// it, the owner) of the file it is about to replace. False with errno set when the
// permissions could not be given.
bool take_over_permissions(int fd, const OutputFile& out);
