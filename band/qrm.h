#pragma once
// Interference (QRM): now and then another station starts sending around the
// operator's frequency (within 300 Hz, most often within 150), fast (30 to 50 wpm),
// loud or weak. It calls CQ, asks "QRL?" or sends the operator's call and "QSY", two
// to four times over, then goes away; a while later another one comes.
#include <cstddef>
#include <memory>
#include <string>

#include "band/band_random.h"
#include "band/conditions.h"
#include "band/station.h"

class Qrm {
  public:
    explicit Qrm(BandRandom random);
    // Adds the next n samples of whatever interference is on the air.
    void add_to(float* antenna, std::size_t n, const BandConditions& c);
    bool on_air() const { return station_ != nullptr; }

    // A made-up call sign: a common prefix, a digit and one to three letters.
    static std::u16string made_up_call(BandRandom& random);
    // What an interfering station sends, by a draw.
    static std::u16string message(BandRandom& random, std::u16string_view my_call);

  private:
    // The message two to four times over.
    std::u16string repeated(std::u16string_view message);

    BandRandom random_;
    long until_next_;
    std::unique_ptr<BandStation> station_;
};
