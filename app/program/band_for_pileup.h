#pragma once
// The live band as the pile-up sees it: the band while the keyer goes through it, and
// the Callers, LIDs, level spread, caller speeds, CQ and keys of the Band window's
// settings as they are now, so that a change there counts at the next CQ.
#include "app/band/band_parts.h"
#include "app/pileup/pileup_parts.h"

class BandForPileup final : public PileupBand {
  public:
    explicit BandForPileup(const BandParts& band) : band_(band) {}

    Band* heard_band() const override;
    int callers() const override;
    int lid_percent() const override;
    double level_spread_db() const override;
    CallerSpeedRange caller_speeds() const override;
    Text cq_text() const override;
    bool logger_keys() const override;

  private:
    const BandParts& band_;
};
