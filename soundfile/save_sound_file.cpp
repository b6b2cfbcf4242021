#include "soundfile/save_sound_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "soundfile/output_file.h"

namespace {

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string cannot_write(const std::string& path, const std::string& why) {
    return "Cannot write file \"" + path + "\". " + why;
}

// A new file beside the target, hidden, with a name no other save uses. Created with
// the usual permissions (the umask applies); a file it replaces lends it its own. Open
// for reading too: an Ogg file's pages are read back to set their serial number.
int create_temporary(const std::string& path, std::string& temp_path, int& err) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp_path = folder_of(path) + "/." + name_of(path) + "." + std::to_string(::getpid()) +
                    "-" + std::to_string(counter++) + ".part";
        const int fd = ::open(temp_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) return fd;
        err = errno;
        if (err != EEXIST) return -1;
    }
    return -1;
}

// Why a rendering of `samples` cannot go into a file of `format`, or empty when it fits.
// Asked before anything is written, so that no file is left that players read only
// in part.
std::string too_long_for(SoundFormat format, std::uint64_t samples) {
    const std::uint64_t max = sound_format_max_samples(format);
    if (samples <= max) return {};
    constexpr std::uint64_t per_hour = std::uint64_t{PracticeRender::sample_rate} * 3600;
    std::string others;
    std::vector<const char*> names;
    for (const SoundFormatInfo& f : sound_formats())
        if (sound_format_max_samples(f.format) >= samples && sound_format_available(f.format))
            names.push_back(f.name);
    for (std::size_t i = 0; i < names.size(); ++i)
        others += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + std::string(names[i]);
    std::string why = std::string("A ") + sound_format_info(format).name + " file holds at most " +
                      std::to_string(max / per_hour) + " hours of sound, and this practice lasts " +
                      std::to_string((samples + per_hour - 1) / per_hour) + " hours.";
    if (!others.empty()) why += " Save it as " + others + " instead.";
    return why;
}

}  // namespace

SaveOutcome save_sound_file(const std::string& path, SoundFormat format, PracticeRender& render,
                            const SaveProgress& progress, bool replace_read_only,
                            std::optional<std::uint64_t> seed) {
    return save_sound_pieces(
        path, format, render.total_samples(),
        [&render](std::vector<std::int16_t>& piece, std::size_t& done, std::size_t& total) {
            const bool more = render.next(piece);
            done = render.characters_done();
            total = render.characters();
            return more;
        },
        progress, replace_read_only, seed);
}

SaveOutcome save_sound_pieces(const std::string& path, SoundFormat format,
                              std::uint64_t total_samples, const SoundPieces& next,
                              const SaveProgress& progress, bool replace_read_only,
                              std::optional<std::uint64_t> seed) {
    SaveOutcome outcome;
    const OutputFile out = inspect_output(path);
    if (!out.error.empty()) {
        outcome.error = cannot_write(path, out.error);
        return outcome;
    }
    if (!out.not_a_file.empty()) {
        outcome.error = cannot_write(path, out.not_a_file + "; it was left as it was.");
        return outcome;
    }
    if (out.read_only && !replace_read_only) {
        outcome.error = read_only_refusal(out, {});
        outcome.read_only = true;
        return outcome;
    }
    if (!sound_format_available(format)) {
        outcome.error = cannot_write(path, std::string("This system cannot write ") +
                                               sound_format_info(format).name + " files.");
        return outcome;
    }
    if (std::string why = too_long_for(format, total_samples); !why.empty()) {
        outcome.error = cannot_write(path, why);
        return outcome;
    }
    std::string temp;
    int err = 0;
    const int fd = create_temporary(out.target, temp, err);
    if (fd < 0) {
        outcome.error = cannot_write(path, std::strerror(err));
        return outcome;
    }
    std::unique_ptr<SoundWriter> writer;
    const auto give_up = [&](SaveOutcome::State state, std::string why) {
        writer.reset();  // it may still write to the descriptor while it closes
        ::close(fd);
        ::unlink(temp.c_str());
        outcome.state = state;
        if (state == SaveOutcome::failed) outcome.error = cannot_write(path, why);
        return outcome;
    };

    if (!take_over_permissions(fd, out)) return give_up(SaveOutcome::failed, std::strerror(errno));
    std::string why;
    writer = SoundWriter::open(fd, format, why, seed);
    if (!writer) return give_up(SaveOutcome::failed, why);
    std::vector<std::int16_t> piece;
    std::size_t done = 0, total = 0;
    while (next(piece, done, total)) {
        if (!writer->write(piece.data(), piece.size()))
            return give_up(SaveOutcome::failed, writer->error());
        if (progress && !progress(done, total)) return give_up(SaveOutcome::cancelled, {});
    }
    if (!writer->finish()) return give_up(SaveOutcome::failed, writer->error());
    // Encoders may only find out at the end that the disk is full; the file becomes
    // the target only once the system holds all of it.
    if (::fsync(fd) != 0) return give_up(SaveOutcome::failed, std::strerror(errno));
    if (::close(fd) != 0) {
        const int close_err = errno;
        ::unlink(temp.c_str());
        outcome.error = cannot_write(path, std::strerror(close_err));
        return outcome;
    }
    if (std::rename(temp.c_str(), out.target.c_str()) != 0) {
        const int rename_err = errno;
        ::unlink(temp.c_str());
        outcome.error = cannot_write(path, std::strerror(rename_err));
        return outcome;
    }
    outcome.state = SaveOutcome::saved;
    return outcome;
}
