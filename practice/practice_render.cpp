/*
 * Turns practice text into 16-bit samples by driving a Keyer whose sound, event and text ports do
 * nothing. The constructor upper-cases the text and sets the keyer up from clamped settings;
 * next() then hands out the lead-in silence, one character per call, and the closing silence. Two
 * flags and next_char_ record a single forward pass, which all() drains and total_samples() leaves
 * where it is.
 */
#include "practice/practice_render.h"

#include <algorithm>
#include <map>

#include "keyer/event_pump.h"
#include "keyer/keyer.h"
#include "keyer/morse_table.h"
#include "keyer/robot_text.h"
#include "keyer/wave_out.h"

namespace {

// The keyer's ports with nothing behind them: rendering never plays, posts or shows.
class NoDevice final : public WaveOut {
  public:
    std::uint16_t open(std::function<void()>) override { return 0; }
    void write(const std::int16_t*, std::size_t) override {}
    void close() override {}
    void play_loop(std::vector<std::int16_t>) override {}
    void stop_loop() override {}
};

class NoPump final : public EventPump {
  public:
    void process_events() override {}
    // The posted function is dropped, not run, so nothing may depend on it happening during a
    // rendering.
    void post(std::function<void()>) override {}
};

class NoRobotText final : public RobotText {
  public:
    void append_robot_text(std::u16string_view) override {}
    void clear_robot_text() override {}
};

}  // namespace

PracticeSound PracticeSound::clamped() const {
    PracticeSound s = *this;
    s.wpm = std::clamp(wpm, min_wpm, max_wpm);
    s.pitch_hz = std::clamp(pitch_hz, min_pitch_hz, max_pitch_hz);
    s.spacing_index = std::clamp(spacing_index, 0, max_spacing_index);
    s.volume = std::clamp(volume, 0, max_volume);
    return s;
}

// The ports stand before keyer because members are built in declaration order and the keyer's
// constructor is handed them; they are also destroyed after it.
struct PracticeRender::Synth {
    explicit Synth(RandomSource& random) : keyer(device, random, pump, robot) {}
    NoDevice device;
    NoPump pump;
    NoRobotText robot;
    Keyer keyer;
    std::vector<std::int16_t> buffer = std::vector<std::int16_t>(Keyer::buffer_samples);
};

PracticeRender::PracticeRender(const Text& practice_text, const PracticeSound& sound,
                               RandomSource& random)
    : text_(upper_ascii(practice_text)), synth_(std::make_unique<Synth>(random)) {
    // Settings below come from the clamped copy, so a request for 100 wpm is synthesised at 75.
    const PracticeSound s = sound.clamped();
    Keyer& k = synth_->keyer;
    // What the controls' change handlers and Send set on the keyer.
    k.spacing_dots = Keyer::spacing_dots_for(s.spacing_index);
    k.volume_position = s.volume;
    k.f = s.pitch_hz;
    k.build_sine_table();
    k.dot_samples = Keyer::dot_samples_at(s.wpm);
    k.stretch = stretched_spacing(s.stretch, s.wpm, s.effective_wpm);
}

// Defined here because unique_ptr needs the complete Synth to delete it.
PracticeRender::~PracticeRender() = default;

long double PracticeRender::tone_level() const {
    return synth_->keyer.tone_level();
}

std::uint64_t PracticeRender::total_samples() const {
    // Characters outside the table all sound as the closing gap alone, so one of them
    // stands for every other; the keyer's own rendering gives each length.
    std::map<char16_t, std::uint64_t> count;
    for (char16_t ch : text_) ++count[morse::in_table(ch) ? ch : char16_t{0}];
    std::vector<std::int16_t> scratch(Keyer::buffer_samples);
    std::uint64_t total = lead_in_samples + tail_samples;
    for (const auto& [ch, n] : count) {
        const std::int32_t bytes = synth_->keyer.render_char(scratch.data(), scratch.size(), ch);
        // render_char returns bytes and a sample takes two. A letter that occurs three times is
        // rendered once and its length added three times.
        total += n * static_cast<std::uint64_t>(bytes / 2);
    }
    return total;
}

bool PracticeRender::next(std::vector<std::int16_t>& out) {
    out.clear();
    // A two-character text gives four pieces and then false; an empty one still gives both
    // silences, 4000 + 8000 samples.
    if (!lead_in_done_) {
        lead_in_done_ = true;
        out.assign(lead_in_samples, 0);
        return true;
    }
    if (next_char_ < text_.size()) {
        auto& buf = synth_->buffer;
        const std::int32_t bytes =
            synth_->keyer.render_char(buf.data(), buf.size(), text_[next_char_]);
        ++next_char_;
        out.assign(buf.begin(), buf.begin() + bytes / 2);
        return true;
    }
    if (!tail_done_) {
        tail_done_ = true;
        out.assign(tail_samples, 0);
        return true;
    }
    return false;
}

std::vector<std::int16_t> PracticeRender::all() {
    // Collects from wherever next() has got to, so a second call returns nothing.
    std::vector<std::int16_t> whole, piece;
    while (next(piece)) whole.insert(whole.end(), piece.begin(), piece.end());
    return whole;
}
