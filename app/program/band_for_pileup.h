#pragma once
// The live band as the pile-up sees it: the band while the keyer goes through it, and
// the Callers, LIDs and level spread of the Band window's settings as they are now,
// so that a change there counts at the next CQ.
#include "band/band_parts.h"
#include "pileup/pileup_parts.h"

class BandForPileup final : public PileupBand {
  public:
    explicit BandForPileup(const BandParts& band) : band_(band) {}

    Band* heard_band() const override;
    int callers() const override;
    int lid_percent() const override;
    double level_spread_db() const override;

  private:
    const BandParts& band_;
};
