#pragma once
// The keyer: renders a text one character at a time and plays it through the
// wave-out device, one buffer at a time.
//
// Contract used by the rest of the program (tuning, the QSO engine, practice):
//   - put a non-empty text in send_text, set send_pos to 1, call start_keying();
//   - text_played_out is raised on the main thread when the text is used up,
//     before key_down becomes false;
//   - stop_sending() empties the text and returns once the keyer is idle; while it
//     waits, events run but nothing may start another text (see waiting());
//   - f (Hz) and dot_samples set the sound of what is rendered next;
//     build_sine_table() draws a new loudness within volume_position.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "keyer/event_pump.h"
#include "keyer/random_source.h"
#include "keyer/robot_text.h"
#include "keyer/stretched_spacing.h"
#include "keyer/text.h"
#include "keyer/wave_out.h"

class Keyer {
  public:
    Keyer(WaveOut& device, RandomSource& random, EventPump& pump, RobotText& robot);
    ~Keyer();
    Keyer(const Keyer&) = delete;
    Keyer& operator=(const Keyer&) = delete;

    // Sound of what is rendered next.
    long double f = 1000;  // tone frequency, Hz
    std::int32_t dot_samples = 480;
    std::int32_t spacing_dots = 0;
    // Farnsworth or Wordsworth gaps in place of spacing_dots; kNone (the default)
    // keeps the spacing choice.
    StretchedSpacing stretch;
    int volume_position = 1;  // the volume slider, 0..10
    void build_sine_table();

    // A dot at one word a minute: 1.2 s at 8000 samples a second. A speed below one
    // counts as one, so that whatever a caller passes stays a sendable speed.
    static constexpr std::int32_t one_wpm_dot_samples = 9600;
    static constexpr std::int32_t dot_samples_at(int wpm) {
        return one_wpm_dot_samples / (wpm < 1 ? 1 : wpm);
    }
    // The spacing choice (Normal, Medium, Long) as dots added after each character.
    static constexpr std::int32_t spacing_dots_for(int spacing_index) { return spacing_index * 3; }

    // Entries in one period of the sine; the top 15 bits of the 30-bit phase index it.
    static constexpr std::size_t sine_entries = 32768;
    // The slowest character: "," or "0" (20 dots) with the Long closing gap (8 dots)
    // at 4 wpm, a tuned station one below the slowest speed, is 28 x 2400 samples.
    // The buffer holds that whole, so every character the program can send is heard
    // complete; anything longer still stops at the buffer's end.
    static constexpr std::size_t buffer_samples = 28 * 2400;

    // Synthesis into a caller's buffer of `capacity` samples; nothing is ever written
    // at or past `capacity`, and sample_pos advances only by what was written.
    void render_tone(std::int16_t* buffer, std::size_t capacity, std::int32_t& sample_pos,
                     std::int32_t n);
    void render_silence(std::int16_t* buffer, std::size_t capacity, std::int32_t& sample_pos,
                        std::int32_t n);
    // Renders one character from the start of buffer; returns the bytes written. The
    // robot text gets the character's display text first, before any sample.
    std::int32_t render_char(std::int16_t* buffer, std::size_t capacity, char16_t ch);
    // The oscillator's 30-bit phase; every tone element starts it at 0.
    std::int32_t angle = 0;
    long double tone_level() const { return tone_level_; }
    const std::vector<std::int16_t>& sine_table() const { return sine_table_; }

    // The send queue.
    Text send_text;
    std::int32_t send_pos = 0;
    bool key_down = false;
    std::function<void()> text_played_out;
    // Characters handed to the device, and buffers it gave back.
    std::int32_t chars_sent = 0;
    std::int32_t chars_played = 0;
    // Bytes of the sample buffer (0 until init_keyer).
    std::int32_t buffer_bytes = 0;

    void init_keyer();
    // Opens the device; returns 0 or the multimedia error code of the failure.
    std::uint16_t open_audio();
    bool audio_open() const { return audio_open_; }
    void start_keying();
    void stop_sending();
    // True while stop_sending waits for the keyer. Events keep running then, so a
    // handler that would tune or send (the one-second tick, a second click) must
    // not act: the waiting handler is in the middle of changing the station.
    bool waiting() const { return waits_ > 0; }
    // Runs task once the wait is over, through the event queue: after the handler
    // that waited has finished. Without a wait it is queued at once.
    void after_wait(std::function<void()> task);
    // One call per completion, on the main thread.
    void wave_done();
    void close_audio();

  private:
    bool has_next_char() const;
    void queue_next_char();
    // After a buffer came back (or a text that had nothing to send): the next
    // character, or the end of the text.
    void next_or_finish();
    // Raises text_played_out and goes idle.
    void finish_text();

    WaveOut& device_;
    RandomSource& random_;
    EventPump& pump_;
    RobotText& robot_;

    long double tone_level_ = 0;
    std::vector<std::int16_t> sine_table_;
    std::vector<std::int16_t> buffer_;
    // The length of the buffer now with the device, in samples.
    std::int32_t buffer_length_ = 0;
    bool audio_open_ = false;
    // A buffer is with the device (or, with no device, a completion is on its way).
    bool buffer_out_ = false;
    // start_keying found nothing to send and posted the end of the text.
    bool end_posted_ = false;
    // Waits of stop_sending in progress (one inside another when a handler that runs
    // during a wait stops the keyer too), and what is to run once they are over.
    int waits_ = 0;
    std::vector<std::function<void()>> after_wait_;
};
