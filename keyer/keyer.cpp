// The send queue: one character per device buffer, the next one rendered when the
// device gives the last one back. Everything here runs on the main thread; the
// device's own thread only posts the completion.
#include "keyer/keyer.h"

Keyer::Keyer(WaveOut& device, RandomSource& random, EventPump& pump, RobotText& robot)
    : device_(device), random_(random), pump_(pump), robot_(robot) {
    // Taken once for the whole run; nothing is allocated per character.
    sine_table_.assign(sine_entries, 0);
    buffer_.assign(buffer_samples, 0);
}

Keyer::~Keyer() {
    // Nothing may be posted back to a keyer that is going away.
    if (audio_open_) device_.close();
    audio_open_ = false;
}

void Keyer::init_keyer() {
    buffer_bytes = static_cast<std::int32_t>(2 * buffer_.size());
    audio_open_ = false;
    build_sine_table();
    key_down = false;
}

std::uint16_t Keyer::open_audio() {
    send_text.clear();
    send_pos = 0;
    if (audio_open_) return 0;
    // Called on the device's thread: it only hands the completion to the main thread.
    const std::uint16_t code = device_.open([this] { pump_.post([this] { wave_done(); }); });
    audio_open_ = code == 0;
    return code;
}

void Keyer::start_keying() {
    if (key_down) return;
    angle = 0;
    key_down = true;
    if (!has_next_char()) {
        // Nothing to send: the text is over before it began. The end still comes
        // through the event queue, as a completion would, so that whoever started the
        // keyer has set its own state before text_played_out reaches it.
        end_posted_ = true;
        pump_.post([this] {
            if (!end_posted_) return;
            end_posted_ = false;
            next_or_finish();
        });
        return;
    }
    queue_next_char();
}

bool Keyer::has_next_char() const {
    return send_pos >= 1 && static_cast<std::size_t>(send_pos) <= send_text.size();
}

void Keyer::queue_next_char() {
    const char16_t ch = send_text[static_cast<std::size_t>(send_pos) - 1];
    buffer_length_ = render_char(buffer_.data(), buffer_.size(), ch) / 2;
    ++send_pos;
    buffer_out_ = true;
    if (audio_open_) {
        device_.write(buffer_.data(), static_cast<std::size_t>(buffer_length_));
    } else {
        // No device: the character counts as played at once, so a text always ends
        // and key_down never stays true without a buffer at the device.
        pump_.post([this] { wave_done(); });
    }
    ++chars_sent;
}

void Keyer::wave_done() {
    // A completion that finds no buffer out (a device reporting twice) is dropped
    // rather than rendering over a buffer that may still be playing.
    if (!buffer_out_) return;
    buffer_out_ = false;
    ++chars_played;
    next_or_finish();
}

void Keyer::next_or_finish() {
    // The text is read afresh: a caller may have replaced it, or stop_sending emptied
    // it, while the last character played.
    if (has_next_char()) {
        queue_next_char();
        return;
    }
    finish_text();
}

void Keyer::finish_text() {
    if (text_played_out) text_played_out();
    key_down = false;
}

void Keyer::stop_sending() {
    send_text.clear();
    if (!key_down) return;
    ++waits_;
    while (key_down) pump_.process_events();
    if (--waits_ > 0) return;
    std::vector<std::function<void()>> later;
    later.swap(after_wait_);
    for (auto& task : later) pump_.post(std::move(task));
}

void Keyer::after_wait(std::function<void()> task) {
    if (waiting())
        after_wait_.push_back(std::move(task));
    else
        pump_.post(std::move(task));
}

void Keyer::close_audio() {
    if (!audio_open_) return;
    device_.close();
    audio_open_ = false;
    // A buffer the closed device held will never be reported: count it as played so
    // that the keyer still ends its text and a waiting stop_sending returns.
    if (buffer_out_) pump_.post([this] { wave_done(); });
}
