#pragma once
// The operator's keying read as messages, for those who answer it (the callers of a
// pile-up): the decoder reads the marks word by word, and a message is over when the
// operator stops keying, that is when no mark has followed the last one for
// `message_end_dits` dits of the speed read. That is well beyond any word gap a hand
// sends (7 dits, 9.1 with 30 % off, and the speed read may be a little off too), so
// the words of one message stay together: the callers take "CQ TEST K1XX", a call
// with its exchange, or "TU" as a whole.
//
// Time is the key's sample time, as the marks have it; a time earlier than one
// already seen (another clock's late report) moves nothing back.
#include <cstdint>
#include <string>
#include <vector>

#include "key/key_event.h"
#include "key/send_decoder.h"

namespace key {

class KeyedMessages {
  public:
    static constexpr double message_end_dits = 12;

    // `wpm`: the speed to expect before the first marks are read.
    explicit KeyedMessages(int wpm = 20) : decoder_(wpm) {}

    struct Heard {
        // Marks came: the operator is keying (or has just been).
        bool keying = false;
        // The messages that ended, in order, as read (characters not read are
        // SendDecoder::unreadable), without leading or trailing spaces.
        std::vector<std::u16string> messages;
    };

    // The marks heard since the last call, in order, and the time reached. `sounding`:
    // a tone is keyed at that time whose mark is not among them yet (a straight key's
    // comes when it opens), so the time since the last mark is no gap.
    Heard take(const std::vector<Mark>& marks, std::int64_t now, bool sounding = false);

    // A message is being keyed and not over yet.
    bool open() const { return open_; }
    // When the open message ends if no mark follows (sample time).
    std::int64_t ends_at() const;
    // What has been read of the open message so far.
    const std::u16string& so_far() const { return message_; }

  private:
    void end_message(std::int64_t at, Heard& heard);

    SendDecoder decoder_;
    std::u16string message_;
    bool open_ = false;
    std::int64_t last_end_ = 0;
    std::int64_t now_ = 0;
};

}  // namespace key
