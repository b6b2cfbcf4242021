#include "soundfile/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <vector>

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the link at path points, relative links taken from the link's own folder.
bool link_target(const std::string& path, std::string& target) {
    std::vector<char> buffer(PATH_MAX + 1);
    const ssize_t n = ::readlink(path.c_str(), buffer.data(), buffer.size() - 1);
    if (n < 0) return false;
    const std::string to(buffer.data(), static_cast<std::size_t>(n));
    target = !to.empty() && to[0] == '/' ? to : folder_of(path) + "/" + to;
    return true;
}

// The permission bits alone: root may write a 0444 file, but its owner said not to.
bool mode_forbids_writing(const struct stat& st) {
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
    return st.st_uid == ::geteuid() && (st.st_mode & S_IWUSR) == 0;
}

// What a name that is not a regular file is, as a sentence's start.
std::string what_it_is(const struct stat& st) {
    if (S_ISDIR(st.st_mode)) return "It is a folder";
    if (S_ISFIFO(st.st_mode)) return "It is a named pipe";
    if (S_ISSOCK(st.st_mode)) return "It is a socket";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "It is a device";
    return "It is something other than a file";
}

}  // namespace

OutputFile inspect_output(const std::string& path) {
    OutputFile out;
    out.path = path;
    out.target = path;
    struct stat st {};
    // A chain of links is followed as the system would, to the file it ends in.
    for (int depth = 0;; ++depth) {
        if (::lstat(out.target.c_str(), &st) != 0) return out;  // not there: made new
        if (!S_ISLNK(st.st_mode)) break;
        out.is_link = true;
        std::string next;
        if (depth == 40 || !link_target(out.target, next)) {
            out.error = depth == 40 ? std::strerror(ELOOP) : std::strerror(errno);
            return out;
        }
        out.target = next;
    }
    out.exists = true;
    if (!S_ISREG(st.st_mode)) out.not_a_file = what_it_is(st) + ", not a regular file";
    out.mode = st.st_mode & 07777;
    out.owner = st.st_uid;
    out.group = st.st_gid;
    out.read_only =
        S_ISREG(st.st_mode) && (mode_forbids_writing(st) ||
                                ::faccessat(AT_FDCWD, out.target.c_str(), W_OK, AT_EACCESS) != 0);
    return out;
}

std::string read_only_refusal(const OutputFile& out, const std::string& how_to_force) {
    std::string text = "Cannot write file \"" + out.path + "\". It is read-only";
    if (out.is_link) text += " (the file it links to, \"" + out.target + "\")";
    text += "; it was left as it was.";
    if (!how_to_force.empty()) text += " " + how_to_force;
    return text;
}

bool take_over_permissions(int fd, const OutputFile& out) {
    if (!out.exists) return true;
    // Only root may give a file away; for anyone else it is theirs already.
    if (::geteuid() == 0 && ::fchown(fd, out.owner, out.group) != 0) return false;
    return ::fchmod(fd, out.mode) == 0;
}
