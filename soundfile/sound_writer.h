#pragma once
// Sound files through libsndfile: the formats the program writes, chosen by the
// file name's extension, and a writer that takes the keyer's 8000 samples/s and
// converts the rate where a format is better played at another.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class SoundFormat { wav, flac, ogg, opus, mp3 };

struct SoundFormatInfo {
    SoundFormat format;
    const char* extension;  // lower case, without the dot
    const char* name;       // for file dialogs and usage texts
    int sample_rate;        // of the file
};

// Every format the program knows, in the order a dialog lists them.
const std::vector<SoundFormatInfo>& sound_formats();
const SoundFormatInfo& sound_format_info(SoundFormat format);
// Whether the libsndfile this program runs with can write the format.
bool sound_format_available(SoundFormat format);
// The extensions of the formats available here, each with its dot, joined by ", ":
// what a file name must end in.
std::string available_sound_extensions();
// The format for a file name's extension (any letter case), if the program knows it;
// whether it is available here is asked separately.
std::optional<SoundFormat> sound_format_for_path(std::string_view path);
// The most samples (at the keyer's 8000 a second) a file of the format can hold with
// its lengths intact. A WAV file's 32-bit length fields stop just short of 4 GiB;
// the other formats have no limit a practice text can reach.
std::uint64_t sound_format_max_samples(SoundFormat format);

class SoundWriter {
  public:
    // Writes to the open descriptor `fd`, which stays the caller's; it must be open for
    // reading too where a seed is given. Null with the reason in `error` when the
    // format cannot be started. With a seed, the same samples give the same bytes in
    // every format: the Ogg formats' stream serial number, which libsndfile draws
    // from the clock, is then made from the seed.
    static std::unique_ptr<SoundWriter> open(int fd, SoundFormat format, std::string& error,
                                             std::optional<std::uint64_t> seed = {});
    ~SoundWriter();
    SoundWriter(const SoundWriter&) = delete;
    SoundWriter& operator=(const SoundWriter&) = delete;

    // Samples at 8000 per second, signed 16-bit mono. False, with the reason in
    // error(), when they could not be written.
    bool write(const std::int16_t* samples, std::size_t count);
    // Writes what the encoder still holds and closes the sound file (not the
    // descriptor). False, with the reason in error(), when that failed.
    bool finish();
    const std::string& error() const { return error_; }

    struct Impl;  // the encoder's state, and the file as libsndfile sees it

  private:
    explicit SoundWriter(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
    std::string error_;
};
