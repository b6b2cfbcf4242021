#pragma once
// Something that takes Run and Demo over from the one-station engine while it is
// active (the pile-up): Tune goes to it, the one-second tick leaves the one-station
// engine alone, and Enter in the entry is given to it instead of being dropped. With
// none attached, or none active, the window runs exactly as it always has.
class ContestTakeover {
  public:
    virtual ~ContestTakeover() = default;
    // Whether Tune now would start it (its setting, and the mode Tune would latch).
    virtual bool takes_over() const = 0;
    // Whether it is running now.
    virtual bool running() const = 0;
    virtual void tune() = 0;
    // Enter in the entry while it runs.
    virtual void enter() = 0;
};
