/*
 * Reads a file or an open stream into memory in a growing buffer, giving up once more than the cap
 * has arrived. Failures come back as an outcome with the bytes emptied, not as exceptions of its
 * own.
 */
#include "keyer/file_bytes.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <istream>
#include <memory>

FileBytes read_file_bytes(const std::string& path, std::size_t most_bytes) {
    FileBytes file;
    std::error_code ec;
    // Checked first because on some systems fopen opens a folder for reading and only the read
    // fails.
    if (std::filesystem::is_directory(path, ec)) {
        file.outcome = FileBytes::Outcome::kFolder;
        return file;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> in(std::fopen(path.c_str(), "rb"),
                                                             &std::fclose);
    if (!in) {
        file.outcome = FileBytes::Outcome::kCannotOpen;
        file.reason = errno ? std::strerror(errno) : "";
        return file;
    }
    const auto too_big = [&file](std::uintmax_t size) {
        file.outcome = FileBytes::Outcome::kTooBig;
        file.size = size;
        file.bytes.clear();
        return file;
    };
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (!ec && size > most_bytes) return too_big(size);
    std::string& bytes = file.bytes;
    // The spare byte lets the end be found without growing the buffer, and shows up a file that
    // grew meanwhile. Some special files report size 0 yet hold data, so they start at 64 KiB.
    bytes.resize(ec || size == 0 ? std::size_t{64 * 1024} : static_cast<std::size_t>(size) + 1);
    std::size_t have = 0;
    for (;;) {
        // With a cap of 100000 the buffer goes from 65536 to 100001, just enough to tell that the
        // cap is passed.
        if (have == bytes.size()) bytes.resize(std::min(bytes.size() * 2, most_bytes + 1));
        const std::size_t got = std::fread(bytes.data() + have, 1, bytes.size() - have, in.get());
        have += got;
        if (have > most_bytes) {
            file.size_known = !ec;  // a pipe or device: more was there than was read
            return too_big(have);
        }
        if (got == 0) break;
    }
    if (std::ferror(in.get())) {
        file.outcome = FileBytes::Outcome::kCannotRead;
        file.reason = errno ? std::strerror(errno) : "";
        bytes.clear();
        return file;
    }
    bytes.resize(have);
    return file;
}

FileBytes read_stream_bytes(std::istream& in, std::size_t most_bytes) {
    FileBytes file;
    std::string& bytes = file.bytes;
    std::size_t have = 0;
    // A short read at the end sets the stream's fail state, which ends the loop; gcount still
    // counts those last bytes.
    while (in && have <= most_bytes) {
        bytes.resize(std::min(std::max<std::size_t>(bytes.size() * 2, 64 * 1024), most_bytes + 1));
        in.read(bytes.data() + have, static_cast<std::streamsize>(bytes.size() - have));
        have += static_cast<std::size_t>(in.gcount());
    }
    if (have > most_bytes) {
        file.outcome = FileBytes::Outcome::kTooBig;
        file.size = have;
        file.size_known = false;
        bytes.clear();
        return file;
    }
    // Tests bad() and not fail(), since reaching the end normally sets the fail bit as well.
    if (in.bad()) {
        file.outcome = FileBytes::Outcome::kCannotRead;
        bytes.clear();
        return file;
    }
    bytes.resize(have);
    return file;
}
