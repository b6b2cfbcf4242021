#pragma once
// Where other stations sit beside the operator's frequency. On the air they gather
// around it: most within a bell (a standard deviation of 150 Hz, cut off 300 Hz either
// side), and in a pile-up a share of the callers tuned right onto it, within a few
// hertz, as a caller does who zero-beats the station he calls. Two such callers on
// top of each other are the hardest case there is, and a common one.
//
// One uniform draw makes one offset (the offset below which that share of the draws
// lie), so whoever draws keeps the number of draws it had.

// The bell's width and cut-off, and how closely a zero-beat caller hits the pitch.
inline constexpr double kPitchBellSdHz = 150;
inline constexpr double kPitchBellLimitHz = 300;
inline constexpr double kZeroBeatSdHz = 4;
// The share of a pile-up's callers who zero-beat: with four callers, two of them end
// up within a few hertz of each other in about half of the pile-ups.
inline constexpr double kZeroBeatShare = 0.3;

// u in [0, 1] (held inside). The result lies within +-kPitchBellLimitHz.
double offset_at(double u, double zero_beat_share);
