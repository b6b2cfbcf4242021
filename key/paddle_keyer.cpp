/*
 * Runs a small state machine over the paddle contacts, moved on by run_to() from one element
 * period to the next. take() first brings the time up to the event, then records the contact and
 * either keys the straight tone, starts an element or notes the paddle for later. At the end of a
 * period next_after() chooses what follows from the mode, memory_ and the paddles still held.
 * Marks leave through the sink.
 */
#include "key/paddle_keyer.h"

#include <climits>

#include "keyer/keyer.h"

namespace key {

void PaddleKeyer::set_wpm(int wpm) {
    dot_ = Keyer::dot_samples_at(wpm);
}

// Mark lengths are 32 bits, so a longer hold is cut to INT32_MAX.
std::int32_t PaddleKeyer::held_for(std::int64_t t) const {
    const std::int64_t n = t - straight_start_;
    return static_cast<std::int32_t>(n > INT32_MAX ? INT32_MAX : n);
}

bool PaddleKeyer::tone_on() const {
    return straight_down_ || (busy_ && now_ < tone_end_);
}

void PaddleKeyer::start_element(Element e, std::int64_t at) {
    busy_ = true;
    sending_ = e;
    const std::int32_t len = e == Element::kDah ? 3 * dot_ : dot_;
    tone_end_ = at + len;
    period_end_ = tone_end_ + dot_;
    memory_ = false;
    squeezed_ = false;
    // Must follow the two resets: a paddle already held when the element starts counts as closed
    // during it, which is what makes a squeeze alternate.
    note_paddles();
    if (sink_) sink_(Mark{at, len}, true);
}

void PaddleKeyer::note_paddles() {
    if (!busy_) return;
    if (dit_ && dah_) squeezed_ = true;
    // In the ultimatic mode a paddle held through a squeeze is not remembered: only a
    // fresh close is (take() sets that one).
    if (mode_ != KeyerMode::kUltimatic && held(sending_ == Element::kDit ? Element::kDah
                                                                           : Element::kDit))
        memory_ = true;
}

void PaddleKeyer::next_after(std::int64_t at) {
    busy_ = false;
    const Element other = sending_ == Element::kDit ? Element::kDah : Element::kDit;
    // With both paddles open held() is false for either element, so clearing memory_ leaves
    // nothing to send. A paddle merely tapped, without a squeeze, keeps its memory.
    if (mode_ == KeyerMode::kIambicA && squeezed_ && !dit_ && !dah_) memory_ = false;
    if (mode_ == KeyerMode::kUltimatic && dit_ && dah_) {
        start_element(last_pressed_, at);
    } else if (memory_) {
        start_element(other, at);
    } else if (held(sending_)) {
        start_element(sending_, at);
    } else if (held(other)) {
        start_element(other, at);
    }
}

void PaddleKeyer::run_to(std::int64_t t) {
    // Each element starts exactly where the last period ended, not at t, so late or coarse calls
    // don't stretch the spacing; one call may send several elements.
    while (busy_ && period_end_ <= t) {
        now_ = period_end_;
        next_after(period_end_);
    }
    if (t > now_) now_ = t;
}

void PaddleKeyer::take(const KeyEvent& event) {
    run_to(event.at);
    // now_ rather than event.at, since an event may carry a time already passed.
    const std::int64_t at = now_;
    const bool straight_contact =
        event.contact == Contact::kStraight || mode_ == KeyerMode::kStraight;
    if (event.contact == Contact::kDit) dit_ = event.closed;
    if (event.contact == Contact::kDah) dah_ = event.closed;
    if (event.contact == Contact::kStraight) straight_ = event.closed;

    if (straight_contact) {
        const bool down = straight_ || (mode_ == KeyerMode::kStraight && (dit_ || dah_));
        if (down && !straight_down_) {
            straight_down_ = true;
            straight_start_ = at;
            if (sink_) sink_(Mark{at, 0}, false);
        } else if (!down && straight_down_) {
            straight_down_ = false;
            if (sink_) sink_(Mark{straight_start_, held_for(at)}, true);
        }
        return;
    }
    if (!event.closed) return;
    const Element pressed = event.contact == Contact::kDit ? Element::kDit : Element::kDah;
    last_pressed_ = pressed;
    if (!busy_) {
        start_element(pressed, at);
        return;
    }
    note_paddles();
    // note_paddles() skips this in the ultimatic mode, so a fresh close of the other paddle is
    // remembered here.
    if (pressed != sending_) memory_ = true;
}

void PaddleKeyer::release_all(std::int64_t t) {
    run_to(t);
    dit_ = false;
    dah_ = false;
    straight_ = false;
    // busy_ stays set so the element runs out; with no memory and no paddle held, next_after()
    // then goes idle.
    memory_ = false;
    if (straight_down_) {
        straight_down_ = false;
        if (sink_) sink_(Mark{straight_start_, held_for(now_)}, true);
    }
}

}  // namespace key
