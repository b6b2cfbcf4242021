#include "app/effects/radio_effects.h"

#include "keyer/wav_file.h"
#include "keyer/wave_out.h"

namespace {

// A readable header at a rate other than the device's: decoding it means resampling.
bool needs_new_rate(const std::string& path) {
    const int rate = wav_header_rate(path);
    return rate != 0 && rate != 8000;
}

// File size and time of last writing, or nothing when the file is not there.
bool stamp(const std::string& path, std::uintmax_t& size, std::filesystem::file_time_type& time) {
    std::error_code ec;
    size = std::filesystem::file_size(path, ec);
    if (ec) return false;
    time = std::filesystem::last_write_time(path, ec);
    return !ec;
}

}  // namespace

RadioEffects::RadioEffects(DataFolders folders)
    : folders_(std::move(folders)),
      decoder_(std::make_unique<EffectDecoder>(
          &receiver_, [this](unsigned request, const std::string& path, EffectSound sound) {
              take(request, path, std::move(sound));
          })) {}

RadioEffects::~RadioEffects() = default;

const RadioEffects::Decoded* RadioEffects::cached(const std::string& path) const {
    const auto it = cache_.find(path);
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    if (it == cache_.end() || !stamp(path, size, time)) return nullptr;
    return size == it->second.size && time == it->second.written ? &it->second : nullptr;
}

void RadioEffects::loop(const std::string& file_name) {
    const unsigned request = ++request_;
    if (!device_) return;
    // The full path: the same bare name in another working folder is another file,
    // and the operator is told which file did not play.
    const std::string name = find_data_file(folders_, file_name);
    std::error_code ec;
    std::string path = std::filesystem::absolute(name, ec).lexically_normal().string();
    if (ec) path = name;
    if (const Decoded* known = cached(path)) {
        device_->play_loop(known->samples);
        return;
    }
    std::uintmax_t size;
    std::filesystem::file_time_type time;
    if (stamp(path, size, time) && (size > kDecodeAtOnceBytes || needs_new_rate(path))) {
        // The old loop ends now, as it would for any other sound; the new one
        // starts when it is ready.
        device_->stop_loop();
        decoder_->decode(request, path);
        return;
    }
    decoder_->cancel();
    take(request, path, decode_effect_file(path));
}

void RadioEffects::stop() {
    ++request_;
    decoder_->cancel();
    if (device_) device_->stop_loop();
}

void RadioEffects::take(unsigned request, const std::string& path, EffectSound sound) {
    if (request != request_ || !device_) return;  // another button came since
    if (sound.error.empty()) {
        Decoded& entry = cache_[path];
        if (stamp(path, entry.size, entry.written))
            entry.samples = sound.samples;
        else
            cache_.erase(path);
    }
    // An empty loop is silence: starting a missing file still ends the old sound,
    // as starting any other sound would.
    device_->play_loop(std::move(sound.samples));
    // A file that is there but does not play is worth a word; a missing one is not.
    if (!sound.error.empty() && !sound.missing && report_)
        report_("The effect file \"" + path + "\" cannot be played: " + sound.error + ".");
}
