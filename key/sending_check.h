#pragma once
// What a sending drill needs beyond the decoder: words to send, and per character of
// what was to be sent, how often it was sent and how often it came out wrong
// (decoded as another character, or missing), from an alignment of the decoded text
// with the text asked for. Blanks are left out of both.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "keyer/random_source.h"

namespace key {

// `count` words drawn from the words of a contact and the common abbreviations.
std::u16string draw_sending_words(RandomSource& random, int count);

struct CharTally {
    int sent = 0;
    int wrong = 0;
};
std::map<char16_t, CharTally> tally_characters(std::u16string_view asked, std::u16string_view decoded);
// "A 3 1;B 2 0": character, times sent, times wrong; for the history.
std::string tally_text(const std::map<char16_t, CharTally>& tally);
// A tally_text read back and added to `into`, so that the sessions of a history add
// up; a damaged entry (from a file written by hand) is left out, the rest counts.
void add_tally_text(std::string_view text, std::map<char16_t, CharTally>& into);

}  // namespace key
