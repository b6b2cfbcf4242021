#include "practice/practice_sender.h"

#include "practice/random_qso.h"

namespace {
constexpr int kComposerPauseMs = 50;
}

PracticeSender::PracticeSender(SimulatorState& sim, Keyer& keyer, PracticeView& view,
                               RandomSource& random, Pause pause)
    : sim_(sim), keyer_(keyer), view_(view), random_(random), pause_(std::move(pause)) {}

bool PracticeSender::prepare_practice_send() {
    // Pressed again while an earlier press (or a Tune) waits for the keyer: that one
    // decides what is sent next.
    if (keyer_.waiting()) return false;
    view_.clear_robot_text();
    if (view_.practice_text().empty()) return false;
    // Events run during this wait; everything below is read after it.
    keyer_.stop_sending();
    if (view_.mode_box_enabled()) {
        sim_.mode_index = view_.mode_box_index();
        view_.set_mode_box_enabled(false);
    }
    keyer_.f = view_.pitch_setting();
    const int wpm = view_.speed_setting();
    keyer_.build_sine_table();
    keyer_.dot_samples = Keyer::dot_samples_at(wpm);
    return true;
}

void PracticeSender::queue_practice_text(const Text& text) {
    sim_.station_call = text;
    sim_.station_msg = text;
    sim_.qso_state = kQsoWaitingForCall;
    sim_.wait_ticks = 0;
}

void PracticeSender::send() {
    if (!prepare_practice_send()) return;
    // Read again: the box may have changed while the keyer was being silenced.
    queue_practice_text(upper_ascii(view_.practice_text()));
    observer_->practice_queued(sim_.station_call, PracticeSource::kBox);
}

void PracticeSender::stop() {
    keyer_.stop_sending();
    observer_->practice_stopped();
}

void PracticeSender::send_random_qso() {
    if (!prepare_practice_send()) return;
    const Text op = view_.call_box_text();
    const auto pause = [this] {
        if (pause_) pause_(kComposerPauseMs);
    };
    const QsoDraws draws = draw_random_qso(random_, pause);
    const Text text = compose_random_qso(draws, op);
    pause();
    view_.show_random_qso_text(text);
    queue_practice_text(text);
    observer_->practice_queued(text, PracticeSource::kRandomQso);
}
