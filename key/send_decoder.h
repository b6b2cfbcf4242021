#pragma once
// Reads the operator's sending from the key's timing: marks in, characters out, each
// as soon as the gap after it is long enough to end it, and a word space once the gap
// is long enough for that.
//
// The speed is followed as it goes: the recent marks fall into two groups, the dits
// and the dahs (two means of their logarithms, with the lengths expected so far
// counted in), and a mark is a dah when it is longer than the geometric mean of the
// two (about 1.7 dits when the dahs are three).
// Gaps are judged against a dit learnt more slowly, from the marks and the gaps
// within characters: below 1.7 dits within a character, up to 4.5
// between characters, beyond that between words (ideally 1, 3 and 7, each read
// with up to 30 % off). A pattern the code has no character for comes out as
// `unreadable`.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "key/key_event.h"

namespace key {

// One element or gap as the decoder took it, for the timing judgement.
enum class Timed : std::uint8_t { kDit, kDah, kElementGap, kCharGap, kWordGap };
struct TimedLength {
    Timed kind = Timed::kDit;
    std::int64_t samples = 0;
};

class SendDecoder {
  public:
    static constexpr char16_t unreadable = u'_';

    // `wpm` is the speed to expect before the first marks have been read.
    explicit SendDecoder(int wpm = 20);

    // A mark in time order. Ends the character or word before it if its gap says so.
    void mark(const Mark& m);
    // The time has reached t with no new mark: ends what the gap since the last mark
    // has ended by then.
    void run_to(std::int64_t t);
    // Ends whatever is open (the end of a session).
    void flush();

    // All that was read so far; take_new() gives what came since the last call.
    const std::u16string& text() const { return text_; }
    std::u16string take_new();
    // The dots and dashes of the character not yet ended.
    const std::u16string& pending() const { return pattern_; }
    // Every mark read and every gap between two marks, as taken.
    const std::vector<TimedLength>& timings() const { return timings_; }
    // The dit length now expected, in samples.
    double dit_samples() const { return dit_; }
    double dah_samples() const { return dah_; }

    // Only a mark in this range of dits is read; shorter ones (a contact's click) and
    // longer ones (a key held down) make the character unreadable.
    static constexpr double shortest_dits = 0.25;
    static constexpr double longest_dits = 12;

    static constexpr double char_gap_dits = 1.7;
    static constexpr double word_gap_dits = 4.5;

  private:
    void learn(double len);
    void learn_unit(double samples);
    void end_char();
    double gap_unit() const;

    double dit_;
    double dah_;
    double unit_;  // the dit the gaps are judged by
    double unit_weight_ = 4;
    // Logarithms of the latest marks' lengths, a ring.
    std::array<double, 16> recent_{};
    std::size_t recent_count_ = 0;
    std::u16string pattern_;
    bool bad_mark_ = false;
    std::u16string text_;
    std::vector<TimedLength> timings_;
    std::size_t given_ = 0;
    bool have_mark_ = false;
    std::int64_t last_end_ = 0;
    bool word_closed_ = true;
  public: bool debug_ = false;  // a word space is out (or nothing sent yet)
};

// The character whose code is `pattern` ("." and "-"), or SendDecoder::unreadable.
char16_t char_of_pattern(std::u16string_view pattern);

}  // namespace key
