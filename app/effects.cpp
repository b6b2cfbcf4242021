#include "effects.h"

#include "keyer/wav_file.h"
#include "keyer/wave_out.h"

void RadioEffects::loop(const std::string& file_name) {
    if (!device_) return;
    const std::string path = folder_.empty() ? file_name : folder_ + "/" + file_name;
    // An empty loop is silence: starting a missing file still ends the old sound,
    // as starting any other sound would.
    device_->play_loop(load_wav_8k_mono(path));
}

void RadioEffects::stop() {
    if (device_) device_->stop_loop();
}
