/*
 * Puts two keyers' buffers into one mix and feeds the mix to the device, a block at a time, from a
 * thread that lives from open() to close(). write_feed() appends a buffer and notes where it ends;
 * run() renders, and due() tells from the tape's position when that end is near enough to report.
 * One mutex guards the mix, the feeds, the notices and the flags, and it is not held while the
 * device or a completion is called, because both may call back in here.
 */
#include "band/band.h"

#include <algorithm>
#include <chrono>

Band::Band(WaveOut& device, EventPump& pump, const BandConditions& c)
    : Band(device, pump, c, Timing{}) {}

// At 8 samples per ms the default lead of 200 ms becomes 1600 samples; a negative lead counts as
// none.
Band::Band(WaveOut& device, EventPump& pump, const BandConditions& c, Timing timing)
    : device_(device),
      pump_(pump),
      timing_(timing),
      lead_samples_(static_cast<std::uint64_t>(std::max(0, timing.lead_ms)) * 8),
      mix_(c) {}

Band::~Band() {
    close();
}

std::uint16_t Band::open(std::function<void()> buffer_done) {
    if (is_open()) return 0;
    {
        std::lock_guard lock(mutex_);
        tuned_.done = std::move(buffer_done);
        tuned_.end = Feed::none;
    }
    const std::uint16_t code = device_.open([this] { device_done(); });
    if (code != 0) return code;
    {
        std::lock_guard lock(mutex_);
        running_ = true;
        // Still true after an earlier close(); a mixer started with it set would return at once.
        stopping_ = false;
        device_ready_ = true;  // the device waits for its first block
    }
    mixer_ = std::thread([this] { run(); });
    return 0;
}

bool Band::is_open() const {
    std::lock_guard lock(mutex_);
    return running_;
}

void Band::close() {
    std::function<void()> side_done;
    {
        std::lock_guard lock(mutex_);
        if (!running_) return;
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined without the lock, which run() needs to see stopping_, and before the device closes,
    // so no block is written to a closed device. Completions run on the mixer thread, so one that
    // called close() would make the thread join itself.
    mixer_.join();
    device_.close();
    {
        std::lock_guard lock(mutex_);
        running_ = false;
        // The operator's keyer must not wait for a buffer nobody will mix. The tuned
        // station's keyer counts its own buffer as played when it closes the band.
        if (sidetone_.end != Feed::none) side_done = sidetone_.done;
        sidetone_.end = Feed::none;
        tuned_.end = Feed::none;
    }
    if (side_done) side_done();
}

void Band::play_loop(std::vector<std::int16_t> samples) {
    device_.play_loop(std::move(samples));
}

void Band::stop_loop() {
    device_.stop_loop();
}

void Band::write(const std::int16_t* samples, std::size_t count) {
    write_feed(tuned_, false, samples, count);
}

// A feed remembers one end only: a second buffer written before the first is reported moves the
// end, and one completion then stands for both.
void Band::write_feed(Feed& feed, bool sidetone, const std::int16_t* samples, std::size_t n) {
    std::function<void()> report;
    {
        std::lock_guard lock(mutex_);
        if (!running_) {
            // Nothing mixes while the band is closed: the buffer counts as played.
            report = feed.done;
        } else {
            feed.end = sidetone ? mix_.add_sidetone(samples, n) : mix_.add_tuned(samples, n);
            // A buffer shorter than the lead is done as soon as it is queued.
            report = due(feed, sidetone ? mix_.sidetone() : mix_.tuned());
        }
    }
    if (report) report();
}

std::function<void()> Band::due(Feed& feed, const Tape& tape) {
    if (feed.end == Feed::none) return {};
    const std::uint64_t read = tape.read_count();
    // The first test keeps the unsigned difference from wrapping once the end has been read. With
    // a lead of 1600, a buffer ending at 5000 is reported from position 3400 on.
    if (feed.end > read && feed.end - read > lead_samples_) return {};
    feed.end = Feed::none;
    return feed.done;
}

void Band::device_done() {
    {
        // Set under the lock, so the mixer cannot miss it between testing the flag and going to
        // sleep.
        std::lock_guard lock(mutex_);
        device_ready_ = true;
    }
    wake_.notify_all();
}

void Band::run() {
    using clock = std::chrono::steady_clock;
    std::vector<std::int16_t> block(timing_.block_samples);
    const clock::time_point start = clock::now();
    const std::uint64_t mixed_at_start = mix_.samples_rendered();
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || device_ready_; });
        if (stopping_) return;
        if (timing_.ahead_ms > 0) {
            const auto mixed_us =
                static_cast<long long>(mix_.samples_rendered() - mixed_at_start) * 125;
            // A sample lasts 125 us: after 16000 samples, 2 s of sound, the next block waits until
            // 1 s after the start with the default limit.
            const clock::time_point not_before = start + std::chrono::microseconds(mixed_us) -
                                                 std::chrono::milliseconds(timing_.ahead_ms);
            if (clock::now() < not_before) {
                wake_.wait_until(lock, not_before, [this] { return stopping_; });
                continue;
            }
        }
        // Cleared before write(), since the device may report the block done from then on;
        // clearing later could wipe out that report and stall the stream.
        device_ready_ = false;
        mix_.render(block.data(), block.size());
        std::function<void()> tuned_done = due(tuned_, mix_.tuned());
        std::function<void()> side_done = due(sidetone_, mix_.sidetone());
        std::vector<std::function<void()>> notices;
        for (StationId id : mix_.take_finished()) {
            const auto it = notices_.find(id);
            if (it == notices_.end()) continue;
            if (it->second) notices.push_back(std::move(it->second));
            notices_.erase(it);
        }
        lock.unlock();
        device_.write(block.data(), block.size());
        if (tuned_done) tuned_done();
        if (side_done) side_done();
        for (auto& n : notices) pump_.post(std::move(n));
        lock.lock();
    }
}

void Band::set_conditions(const BandConditions& c) {
    std::lock_guard lock(mutex_);
    mix_.set_conditions(c);
}

BandConditions Band::conditions() const {
    std::lock_guard lock(mutex_);
    return mix_.conditions();
}

void Band::set_volume(double v) {
    std::lock_guard lock(mutex_);
    mix_.set_volume(v);
}

void Band::tune_station() {
    std::lock_guard lock(mutex_);
    mix_.tune_station();
}

Band::StationId Band::send(const StationVoice& voice, std::u16string_view text,
                           std::function<void()> done) {
    // Station and notice go in under one lock, so the mixer cannot finish the text before its
    // notice is stored.
    std::lock_guard lock(mutex_);
    const StationId id = mix_.add_station(voice, text);
    notices_[id] = std::move(done);
    return id;
}

void Band::silence(StationId id) {
    std::lock_guard lock(mutex_);
    mix_.remove_station(id);
    // A notice that run() has already taken out is still posted.
    notices_.erase(id);
}

Tape::Joins Band::tuned_joins() const {
    std::lock_guard lock(mutex_);
    return mix_.tuned().joins();
}

std::uint64_t Band::samples_mixed() const {
    std::lock_guard lock(mutex_);
    return mix_.samples_rendered();
}

// Opens no device of its own: buffers written while the band is closed count as played at once.
std::uint16_t Band::SidetonePort::open(std::function<void()> buffer_done) {
    std::lock_guard lock(band_.mutex_);
    band_.sidetone_.done = std::move(buffer_done);
    band_.sidetone_.end = Feed::none;
    return 0;
}

void Band::SidetonePort::write(const std::int16_t* samples, std::size_t count) {
    band_.write_feed(band_.sidetone_, true, samples, count);
}

// Reports a buffer still pending so its keyer does not wait; what is on the tape is still mixed.
void Band::SidetonePort::close() {
    std::function<void()> done;
    {
        std::lock_guard lock(band_.mutex_);
        if (band_.sidetone_.end != Feed::none) done = band_.sidetone_.done;
        band_.sidetone_.end = Feed::none;
    }
    if (done) done();
}
