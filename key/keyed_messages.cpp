/*
 * Cuts the decoder's running text into messages by the silence after the last mark. take() feeds
 * marks in, closing the open message first when a mark starts at or after ends_at(), and then
 * judges the silence up to the present. The limit moves with the decoder's dit: at 480 samples it
 * lies 5760 after the last mark's end.
 */
#include "key/keyed_messages.h"

#include <algorithm>
#include <cmath>

namespace key {

std::int64_t KeyedMessages::ends_at() const {
    return last_end_ + static_cast<std::int64_t>(std::ceil(message_end_dits * decoder_.dit_samples()));
}

KeyedMessages::Heard KeyedMessages::take(const std::vector<Mark>& marks, std::int64_t now,
                                         bool sounding) {
    Heard heard;
    heard.keying = !marks.empty();
    for (const Mark& m : marks) {
        // A pause long enough before this mark ended the message before it.
        if (open_ && m.start >= ends_at()) end_message(ends_at(), heard);
        decoder_.mark(m);
        message_ += decoder_.take_new();
        open_ = true;
        last_end_ = std::max(last_end_, m.end());
        now_ = std::max(now_, m.end());
    }
    // Leaves now_ alone while a tone sounds; otherwise a long straight-key mark would be taken for
    // silence and end the message.
    if (sounding) return heard;
    now_ = std::max(now_, now);
    if (open_) {
        if (now_ >= ends_at()) {
            end_message(ends_at(), heard);
        } else {
            // The characters and words that the pause so far has ended.
            decoder_.run_to(now_);
            message_ += decoder_.take_new();
        }
    }
    return heard;
}

void KeyedMessages::end_message(std::int64_t at, Heard& heard) {
    decoder_.run_to(at);
    decoder_.flush();
    message_ += decoder_.take_new();
    const std::size_t first = message_.find_first_not_of(u' ');
    // A message of nothing but spaces is dropped, yet still closed below.
    if (first != std::u16string::npos)
        heard.messages.push_back(message_.substr(first, message_.find_last_not_of(u' ') + 1 - first));
    message_.clear();
    open_ = false;
}

}  // namespace key
