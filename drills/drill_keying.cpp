#include "drills/drill_keying.h"

DrillKeying::~DrillKeying() {
    if (playing_) stop();
}

void DrillKeying::play(const Text& text, const DrillSound& sound, std::function<void()> done) {
    stop();
    ++plays_;
    // Whatever the keyer sends now ends after its character, and its owner hears
    // that it played out, as when the mode changes.
    keyer_.stop_sending();
    owner_played_out_ = keyer_.text_played_out;
    done_ = std::move(done);
    playing_ = true;
    keyer_.text_played_out = [self = this] {
        // Giving the notice back replaces this very handler: nothing of it is
        // touched afterwards, only the copy of the drill's address.
        DrillKeying* drill = self;
        drill->played_out();
    };
    // What Send sets: pitch, speed and a fresh loudness within the volume setting.
    keyer_.f = sound.pitch_hz;
    keyer_.dot_samples = Keyer::dot_samples_at(sound.wpm);
    keyer_.stretch = stretched_spacing(sound.stretch, sound.wpm, sound.effective_wpm);
    keyer_.build_sine_table();
    keyer_.send_text = text;
    keyer_.send_pos = 1;
    keyer_.start_keying();
}

void DrillKeying::stop() {
    ++plays_;
    if (!playing_) return;
    done_ = nullptr;
    keyer_.stop_sending();
    give_back();
}

void DrillKeying::played_out() {
    std::function<void()> done = std::move(done_);
    done_ = nullptr;
    give_back();
    // The keyer is not idle yet while it tells that the text played out: what the
    // drill does next (play again) waits for the event queue.
    // A stop or another play before then cancels it.
    if (done)
        keyer_.after_wait([this, done = std::move(done), play = plays_] {
            if (play == plays_) done();
        });
}

void DrillKeying::give_back() {
    if (!playing_) return;
    playing_ = false;
    keyer_.stretch = {};
    keyer_.text_played_out = std::move(owner_played_out_);
    owner_played_out_ = nullptr;
}
