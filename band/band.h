#pragma once
// The live band between the keyer and the sound card. To the keyer it is the sound
// device: each character the keyer hands over becomes the tuned station's signal in
// a continuous stream of noise, static, interference and other stations, heard
// through the receiver. The stream is mixed on a thread of the band's own, a block
// at a time, a little ahead of the device, so a busy window never makes a gap in it.
//
// A character is reported played once no more than the lead of it is left to mix,
// as the sound layer reports a buffer when its last samples are about to play: the
// keyer renders the next character meanwhile, and as long as the main thread is not
// held up longer than the lead, characters follow each other with no silence added.
//
// Beside the tuned station:
//   - send() puts a station on the air that sends a text once, with its own pitch,
//     speed, level and fading, and says (on the main thread) when the text is over;
//   - sidetone() is a second device for a keyer that sends the operator's own
//     signal: heard as it is, outside the receiver, with the band muted meanwhile.
//
// Thread use: every call comes from the main thread; notices are posted to it
// through the event pump. The keyers' own completions arrive as a device's do.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "band/band_mix.h"
#include "keyer/event_pump.h"
#include "keyer/wave_out.h"

class Band final : public WaveOut {
  public:
    struct Timing {
        std::size_t block_samples = 256;  // 32 ms handed to the device at a time
        int lead_ms = 200;                // a character is reported this early
        // Never mixed further ahead of the clock than this, so that a device that
        // takes everything at once (a lost one) does not make the band race; 0: no
        // limit, for a device that sets the pace itself.
        int ahead_ms = 1000;
    };
    using StationId = BandMix::StationId;

    Band(WaveOut& device, EventPump& pump, const BandConditions& c);
    Band(WaveOut& device, EventPump& pump, const BandConditions& c, Timing timing);
    ~Band() override;
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    // The tuned station's device (what the keyer writes to). Opening the band opens
    // the device under it and starts the stream; closing stops both.
    std::uint16_t open(std::function<void()> buffer_done) override;
    void write(const std::int16_t* samples, std::size_t count) override;
    void close() override;
    std::string last_error() const override { return device_.last_error(); }
    // The background loops of the radio-condition effects play on beside the band.
    void play_loop(std::vector<std::int16_t> samples) override;
    void stop_loop() override;
    bool is_open() const;

    void set_conditions(const BandConditions& c);
    BandConditions conditions() const;
    void set_volume(double v);
    // The keyer's next text is a new station: a new level within the spread and a
    // fading of its own.
    void tune_station();

    // A station sends text once, from now; done runs on the main thread when it is
    // over (not when it is silenced).
    StationId send(const StationVoice& voice, std::u16string_view text,
                   std::function<void()> done = {});
    void silence(StationId id);
    // The device for the operator's own keyer.
    WaveOut& sidetone() { return sidetone_port_; }

    // How the tuned station's characters joined so far.
    Tape::Joins tuned_joins() const;
    std::uint64_t samples_mixed() const;

  private:
    // One keyer's way into the mix: its completion and the end of its buffer out.
    struct Feed {
        static constexpr std::uint64_t none = ~std::uint64_t{0};
        std::function<void()> done;
        std::uint64_t end = none;
    };
    class SidetonePort final : public WaveOut {
      public:
        explicit SidetonePort(Band& band) : band_(band) {}
        std::uint16_t open(std::function<void()> buffer_done) override;
        void write(const std::int16_t* samples, std::size_t count) override;
        void close() override;
        void play_loop(std::vector<std::int16_t>) override {}
        void stop_loop() override {}

      private:
        Band& band_;
    };

    void write_feed(Feed& feed, bool sidetone, const std::int16_t* samples, std::size_t n);
    // With the lock held: the feed's completion when its buffer is within the lead.
    std::function<void()> due(Feed& feed, const Tape& tape);
    void device_done();
    void run();

    WaveOut& device_;
    EventPump& pump_;
    const Timing timing_;
    const std::uint64_t lead_samples_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    BandMix mix_;
    Feed tuned_, sidetone_;
    std::map<StationId, std::function<void()>> notices_;
    bool running_ = false;
    bool stopping_ = false;
    bool device_ready_ = false;
    std::thread mixer_;
    SidetonePort sidetone_port_{*this};
};
