#pragma once
// The band's own random numbers. The band draws from generators of its own, seeded
// from the band's seed, so that one seed repeats a run's sound exactly and the draws
// of the rest of the program (tuning, the QSO engine) are not disturbed by it. Each
// source (the noise, the static, a station) takes a stream of its own, so that one
// source drawing more does not shift what another one hears.
#include <cmath>
#include <cstdint>

class BandRandom {
  public:
    explicit BandRandom(std::uint64_t seed = 0) : state_(seed) {}

    // A generator for one source: the seed and the source's number make its stream.
    static BandRandom stream(std::uint64_t seed, std::uint64_t source) {
        BandRandom mix(seed ^ (source * 0xD1B54A32D192ED03ull));
        return BandRandom(mix.next());
    }

    std::uint64_t next() {
        // splitmix64: small, fast and the same on every platform.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [0, 1).
    double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }
    double between(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    // Uniform whole number 0..n-1; 0 when n is 0.
    std::uint32_t below(std::uint32_t n) {
        return n == 0 ? 0 : static_cast<std::uint32_t>((next() >> 32) * n >> 32);
    }
    // A standard normal draw (Box-Muller, the second value of a pair kept for the next call).
    double gaussian() {
        if (has_spare_) {
            has_spare_ = false;
            return spare_;
        }
        const double u = 1.0 - uniform();  // (0, 1]: the logarithm stays finite
        const double v = uniform();
        const double r = std::sqrt(-2.0 * std::log(u));
        constexpr double two_pi = 6.283185307179586;
        spare_ = r * std::sin(two_pi * v);
        has_spare_ = true;
        return r * std::cos(two_pi * v);
    }

  private:
    std::uint64_t state_;
    double spare_ = 0;
    bool has_spare_ = false;
};
