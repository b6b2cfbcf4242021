#pragma once
// The keyer's way to the sound card, straight or through the band. With no band
// routed in, every call goes to the device itself and the sound is exactly the
// keyer's; routing the band in closes the device's direct use and opens the band,
// which opens the device under it, with the keyer's same completion.
//
// route() is for the main thread while the keyer is idle (no buffer out): a buffer
// handed to one route is reported by that route only.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "keyer/wave_out.h"

class SoundSwitch final : public WaveOut {
  public:
    explicit SoundSwitch(WaveOut& device) : device_(device) {}

    std::uint16_t open(std::function<void()> buffer_done) override;
    void write(const std::int16_t* samples, std::size_t count) override;
    void close() override;
    std::string last_error() const override { return current().last_error(); }
    // The background loops belong to the device whichever way the keyer goes.
    void play_loop(std::vector<std::int16_t> samples) override;
    void stop_loop() override;

    // Sends the keyer through `band` (null: straight to the device). When the switch
    // is open, the old route is closed and the new one opened; returns 0 or the new
    // route's error code (the switch is then closed, as after a failed open).
    std::uint16_t route(WaveOut* band);
    WaveOut* band() const { return band_; }
    // Runs before each buffer that goes to the band (the window uses it to see that
    // the keyer is sending for a new station).
    void before_band_write(std::function<void()> hook) { before_band_write_ = std::move(hook); }
    bool is_open() const { return open_; }

  private:
    WaveOut& current() const { return band_ ? *band_ : device_; }
    WaveOut& device_;
    WaveOut* band_ = nullptr;
    std::function<void()> done_;
    std::function<void()> before_band_write_;
    bool open_ = false;
};
