/*
 * Passes the keyer's buffers to the output current() picks, keeping the completion and open state
 * so route() can swap outputs.
 */
#include "band/sound_switch.h"

std::uint16_t SoundSwitch::open(std::function<void()> buffer_done) {
    done_ = std::move(buffer_done);
    const std::uint16_t code = current().open(done_);
    open_ = code == 0;
    return code;
}

void SoundSwitch::write(const std::int16_t* samples, std::size_t count) {
    if (band_ && before_band_write_) before_band_write_();
    current().write(samples, count);
}

void SoundSwitch::close() {
    // A failed open or route leaves open_ false, so nothing is closed here.
    if (open_) current().close();
    open_ = false;
}

void SoundSwitch::play_loop(std::vector<std::int16_t> samples) {
    device_.play_loop(std::move(samples));
}

void SoundSwitch::stop_loop() {
    device_.stop_loop();
}

std::uint16_t SoundSwitch::route(WaveOut* band) {
    if (band == band_) return 0;
    if (!open_) {
        band_ = band;
        return 0;
    }
    // Must precede the change of band_: current() follows it and would close the new route instead
    // of the old.
    current().close();
    band_ = band;
    const std::uint16_t code = current().open(done_);
    open_ = code == 0;
    return code;
}
