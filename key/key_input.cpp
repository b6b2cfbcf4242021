/*
 * Filters the raw contacts before the PaddleKeyer gets them: a change is passed on at once and
 * starts a quiet time in which further changes are only noted, and a contact held closed too long
 * is reported as open. For each contact, raw is what it does and taken is what the keyer was told.
 * Settling comes before each new event or step of the keyer, so that changes reach it in time
 * order.
 */
#include "key/key_input.h"

#include <algorithm>
#include <limits>

namespace key {

KeyInput::KeyInput(PaddleKeyer::MarkSink sink, std::int64_t debounce, std::int64_t stuck_after)
    : keyer_(std::move(sink)), debounce_(std::max<std::int64_t>(0, debounce)),
      stuck_after_(std::max<std::int64_t>(1, stuck_after)) {}

void KeyInput::pass(std::size_t c, bool closed, std::int64_t at) {
    ContactState& s = contacts_[c];
    s.taken = closed;
    s.quiet_from = at + debounce_;
    if (closed) s.closed_at = at;
    keyer_.take(KeyEvent{at, static_cast<Contact>(c), closed});
}

// Passes on what falls due up to t, earliest first across the contacts. With a debounce of 40, a
// closing passed at 1000 and a lasting opening at 1010 give an opening passed at 1040; if the
// contact has closed again by then, nothing is passed.
void KeyInput::settle(std::int64_t t) {
    for (;;) {
        // The earliest thing due: a change noted during a quiet time, or a stuck contact.
        std::int64_t due = std::numeric_limits<std::int64_t>::max();
        std::size_t which = contacts_.size();
        for (std::size_t c = 0; c < contacts_.size(); ++c) {
            const ContactState& s = contacts_[c];
            std::int64_t at = std::numeric_limits<std::int64_t>::max();
            if (s.raw != s.taken && !s.stuck) at = s.quiet_from;
            if (s.taken && s.closed_at <= std::numeric_limits<std::int64_t>::max() - stuck_after_)
                at = std::min(at, s.closed_at + stuck_after_);
            if (at < due) {
                due = at;
                which = c;
            }
        }
        if (which == contacts_.size() || due > t) return;
        ContactState& s = contacts_[which];
        if (s.taken && due == s.closed_at + stuck_after_ && !(s.raw != s.taken && s.quiet_from < due)) {
            // An opening that falls due at this same moment leaves raw false, so the contact is
            // not marked stuck.
            s.stuck = s.raw;  // still closed: held as open until it opens
            pass(which, false, due);
        } else {
            pass(which, s.raw, due);
        }
    }
}

void KeyInput::take(const KeyEvent& event) {
    const std::size_t c = static_cast<std::size_t>(event.contact);
    if (c >= contacts_.size()) return;
    // An event stamped before the keyer's time is moved up to it.
    const std::int64_t at = std::max(event.at, keyer_.now());
    settle(at);
    ContactState& s = contacts_[c];
    s.raw = event.closed;
    if (s.stuck) {
        // Counts again only once it has opened.
        if (!event.closed) s.stuck = false;
        return;
    }
    if (s.raw != s.taken && at >= s.quiet_from) pass(c, s.raw, at);
}

void KeyInput::run_to(std::int64_t t) {
    settle(t);
    keyer_.run_to(t);
}

void KeyInput::release_all(std::int64_t t) {
    t = std::max(t, keyer_.now());
    settle(t);
    for (ContactState& s : contacts_) {
        s.raw = false;
        s.taken = false;
        s.stuck = false;
        // Ends any quiet time, so a new closing from t on is passed at once.
        s.quiet_from = t;
    }
    keyer_.release_all(t);
}

bool KeyInput::stuck() const {
    return std::any_of(contacts_.begin(), contacts_.end(),
                       [](const ContactState& s) { return s.stuck; });
}

}  // namespace key
