#include "soundfile/sound_writer.h"

#include <samplerate.h>
#include <sndfile.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>

namespace {

constexpr int kKeyerRate = 8000;

// The keyer's band ends well below 4 kHz, so 8000 samples/s loses nothing. MP3 at that
// rate needs an unofficial extension of the format that not every player reads; at
// 16000 it is plain MPEG-2. Opus takes 8000 as it is and plays back at its own rate.
const std::vector<SoundFormatInfo> kFormats = {
    {SoundFormat::wav, "wav", "WAV", kKeyerRate},
    {SoundFormat::flac, "flac", "FLAC", kKeyerRate},
    {SoundFormat::ogg, "ogg", "Ogg Vorbis", kKeyerRate},
    {SoundFormat::opus, "opus", "Opus", kKeyerRate},
    {SoundFormat::mp3, "mp3", "MP3", 16000},
};

int sndfile_format(SoundFormat format) {
    switch (format) {
        case SoundFormat::wav:
            return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        case SoundFormat::flac:
            return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
        case SoundFormat::ogg:
            return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        case SoundFormat::opus:
            return SF_FORMAT_OGG | SF_FORMAT_OPUS;
        case SoundFormat::mp3:
            return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

// libsndfile's compression level, 0 (best sound) to 1 (smallest file), for the lossy
// formats. Chosen for a single tone: each keeps the keying clean at a small fraction
// of the WAV's size (about 14 kbit/s for Vorbis, 26 for Opus, 29 for MP3).
double compression_level(SoundFormat format) {
    switch (format) {
        case SoundFormat::ogg:
            return 0.5;
        case SoundFormat::opus:
            return 0.9;
        case SoundFormat::mp3:
            return 0.5;
        default:
            return -1;
    }
}

SF_INFO info_for(SoundFormat format) {
    SF_INFO info{};
    info.samplerate = sound_format_info(format).sample_rate;
    info.channels = 1;
    info.format = sndfile_format(format);
    return info;
}

std::string sndfile_reason(SNDFILE* file) {
    std::string why = sf_strerror(file);
    // libsndfile puts its own prefix before the system's words.
    const std::string prefix = "System error : ";
    if (why.rfind(prefix, 0) == 0) why.erase(0, prefix.size());
    while (!why.empty() && (why.back() == '.' || why.back() == '\n')) why.pop_back();
    return why;
}

}  // namespace

const std::vector<SoundFormatInfo>& sound_formats() {
    return kFormats;
}

const SoundFormatInfo& sound_format_info(SoundFormat format) {
    for (const SoundFormatInfo& f : kFormats)
        if (f.format == format) return f;
    return kFormats.front();
}

bool sound_format_available(SoundFormat format) {
    SF_INFO info = info_for(format);
    return sf_format_check(&info) != 0;
}

std::string available_sound_extensions() {
    std::string list;
    for (const SoundFormatInfo& f : sound_formats()) {
        if (!sound_format_available(f.format)) continue;
        if (!list.empty()) list += ", ";
        list += std::string(".") + f.extension;
    }
    return list;
}

std::optional<SoundFormat> sound_format_for_path(std::string_view path) {
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return std::nullopt;
    std::string ext(path.substr(dot + 1));
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const SoundFormatInfo& f : kFormats)
        if (ext == f.extension) return f.format;
    return std::nullopt;
}

std::uint64_t sound_format_max_samples(SoundFormat format) {
    if (format != SoundFormat::wav) return UINT64_MAX;
    // The RIFF length counts the 36 header bytes after it and the data; both it and the
    // data length are 32 bits, and the data is 2 bytes a sample.
    constexpr std::uint64_t riff_max = 0xFFFFFFFFu;
    constexpr std::uint64_t header_after_riff_length = 36;
    return (riff_max - header_after_riff_length) / 2;
}

namespace {

// An Ogg page's checksum: CRC-32 with the polynomial 0x04c11db7, not reflected, from
// 0, over the whole page with its own checksum field as zeros.
std::uint32_t ogg_crc(const unsigned char* data, std::size_t n) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int k = 0; k < 8; ++k) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < n; ++i) crc = (crc << 8) ^ table[((crc >> 24) ^ data[i]) & 0xFF];
    return crc;
}

// The serial number a seed gives (SplitMix64's mixing of it).
std::uint32_t serial_for(std::uint64_t seed) {
    std::uint64_t z = seed + 0x9e3779b97f4a7c15ull;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

bool read_all_at(int fd, unsigned char* to, std::size_t n, off_t at) {
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, n, at);
        if (got < 0 && errno == EINTR) continue;
        if (got == 0) errno = EIO;  // the file ends inside a page
        if (got <= 0) return false;
        to += got;
        n -= static_cast<std::size_t>(got);
        at += got;
    }
    return true;
}

bool write_all_at(int fd, const unsigned char* from, std::size_t n, off_t at) {
    while (n > 0) {
        const ssize_t put = ::pwrite(fd, from, n, at);
        if (put < 0 && errno == EINTR) continue;
        if (put == 0) errno = ENOSPC;
        if (put <= 0) return false;
        from += put;
        n -= static_cast<std::size_t>(put);
        at += put;
    }
    return true;
}

// Gives every page of the Ogg file at `fd` the serial number `serial`, with its
// checksum made again. 0, or the system's error number.
int set_ogg_serial(int fd, std::uint32_t serial) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return errno;
    std::vector<unsigned char> page;
    off_t at = 0;
    while (at < st.st_size) {
        constexpr std::size_t header = 27;
        page.resize(header);
        if (!read_all_at(fd, page.data(), header, at)) return errno;
        if (std::memcmp(page.data(), "OggS", 4) != 0) return EINVAL;
        const std::size_t segments = page[26];
        page.resize(header + segments);
        if (!read_all_at(fd, page.data() + header, segments, at + static_cast<off_t>(header)))
            return errno;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i) body += page[header + i];
        page.resize(header + segments + body);
        const auto head = static_cast<off_t>(header + segments);
        if (!read_all_at(fd, page.data() + head, body, at + head)) return errno;
        for (int i = 0; i < 4; ++i) {
            page[14 + i] = static_cast<unsigned char>(serial >> (8 * i));
            page[22 + i] = 0;
        }
        const std::uint32_t crc = ogg_crc(page.data(), page.size());
        for (int i = 0; i < 4; ++i) page[22 + i] = static_cast<unsigned char>(crc >> (8 * i));
        if (!write_all_at(fd, page.data(), page.size(), at)) return errno;
        at += static_cast<off_t>(page.size());
    }
    return 0;
}

}  // namespace

struct SoundWriter::Impl {
    // libsndfile writes through these rather than to the descriptor itself, so that the
    // system's reason for a failed write is kept: some encoders only report that
    // something went wrong, and one does not report it at all.
    int fd = -1;
    int io_error = 0;
    SNDFILE* file = nullptr;
    SRC_STATE* converter = nullptr;  // only where the file's rate is not the keyer's
    std::optional<std::uint32_t> ogg_serial;  // for the Ogg formats given a seed
    double ratio = 1;
    std::vector<float> in, out;

    ~Impl() {
        if (converter) src_delete(converter);
        if (file) sf_close(file);
    }

    // Why the last write failed: the system's words where the system refused it.
    std::string reason() const {
        return io_error != 0 ? std::strerror(io_error) : sndfile_reason(file);
    }


    // Converts and writes what is in `in`; with `last` also what the converter holds.
    bool convert(bool last, std::string& error) {
        SRC_DATA d{};
        d.data_in = in.data();
        d.input_frames = static_cast<long>(in.size());
        d.src_ratio = ratio;
        d.end_of_input = last ? 1 : 0;
        for (;;) {
            out.resize(static_cast<std::size_t>(static_cast<double>(d.input_frames) * ratio) +
                       1024);
            d.data_out = out.data();
            d.output_frames = static_cast<long>(out.size());
            if (const int e = src_process(converter, &d); e != 0) {
                error = src_strerror(e);
                return false;
            }
            const auto made = static_cast<sf_count_t>(d.output_frames_gen);
            if (made > 0 && (sf_write_float(file, out.data(), made) != made || io_error != 0)) {
                error = reason();
                return false;
            }
            const bool stuck = d.input_frames_used == 0 && d.output_frames_gen == 0;
            d.data_in += d.input_frames_used;
            d.input_frames -= d.input_frames_used;
            if (d.input_frames == 0 && (!last || d.output_frames_gen == 0)) break;
            if (stuck) break;  // the rest waits for the next samples
        }
        in.erase(in.begin(), in.end() - d.input_frames);
        return true;
    }
};

namespace {

SoundWriter::Impl& io_of(void* user) {
    return *static_cast<SoundWriter::Impl*>(user);
}

sf_count_t io_length(void* user) {
    struct stat st {};
    return ::fstat(io_of(user).fd, &st) == 0 ? st.st_size : -1;
}

sf_count_t io_seek(sf_count_t offset, int whence, void* user) {
    return ::lseek(io_of(user).fd, offset, whence);
}

sf_count_t io_read(void* ptr, sf_count_t count, void* user) {
    const ssize_t n = ::read(io_of(user).fd, ptr, static_cast<std::size_t>(count));
    return n < 0 ? 0 : n;
}

sf_count_t io_write(const void* ptr, sf_count_t count, void* user) {
    SoundWriter::Impl& io = io_of(user);
    const char* bytes = static_cast<const char*>(ptr);
    sf_count_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(io.fd, bytes + done, static_cast<std::size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (io.io_error == 0) io.io_error = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    return done;
}

sf_count_t io_tell(void* user) {
    return ::lseek(io_of(user).fd, 0, SEEK_CUR);
}

SF_VIRTUAL_IO kIo = {io_length, io_seek, io_read, io_write, io_tell};

}  // namespace

SoundWriter::SoundWriter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SoundWriter::~SoundWriter() = default;

std::unique_ptr<SoundWriter> SoundWriter::open(int fd, SoundFormat format, std::string& error,
                                               std::optional<std::uint64_t> seed) {
    auto impl = std::make_unique<Impl>();
    if (seed && (format == SoundFormat::ogg || format == SoundFormat::opus))
        impl->ogg_serial = serial_for(*seed);
    SF_INFO info = info_for(format);
    impl->fd = fd;
    impl->file = sf_open_virtual(&kIo, SFM_WRITE, &info, impl.get());
    if (!impl->file) {
        error = impl->reason();
        return nullptr;
    }
    if (double level = compression_level(format); level >= 0)
        sf_command(impl->file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level);
    if (info.samplerate != kKeyerRate) {
        int e = 0;
        impl->converter = src_new(SRC_SINC_MEDIUM_QUALITY, 1, &e);
        if (!impl->converter) {
            error = src_strerror(e);
            return nullptr;
        }
        impl->ratio = static_cast<double>(info.samplerate) / kKeyerRate;
    }
    return std::unique_ptr<SoundWriter>(new SoundWriter(std::move(impl)));
}

bool SoundWriter::write(const std::int16_t* samples, std::size_t count) {
    if (!impl_->file) return false;
    if (!impl_->converter) {
        const auto n = static_cast<sf_count_t>(count);
        if (sf_write_short(impl_->file, samples, n) == n && impl_->io_error == 0) return true;
        error_ = impl_->reason();
        return false;
    }
    const std::size_t at = impl_->in.size();
    impl_->in.resize(at + count);
    src_short_to_float_array(samples, impl_->in.data() + at, static_cast<int>(count));
    return impl_->convert(false, error_);
}

bool SoundWriter::finish() {
    if (!impl_->file) return false;
    bool ok = !impl_->converter || impl_->convert(true, error_);
    // Encoders write their last pages and the header's lengths here.
    const int closed = sf_close(impl_->file);
    impl_->file = nullptr;
    if (ok && (closed != 0 || impl_->io_error != 0)) {
        error_ = impl_->io_error != 0 ? std::strerror(impl_->io_error) : sf_error_number(closed);
        ok = false;
    }
    if (ok && impl_->ogg_serial) {
        if (const int e = set_ogg_serial(impl_->fd, *impl_->ogg_serial); e != 0) {
            error_ = std::strerror(e);
            ok = false;
        }
    }
    return ok;
}
