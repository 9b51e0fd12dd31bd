// Random numbers that are the same on every platform, compiler and standard
// library: splitmix64 and plain Bernoulli trials, no std::*_distribution
// (whose algorithms each standard library chooses for itself).
#pragma once

#include <cstdint>

namespace dogpop_analysis {

// splitmix64: small, fast and fully specified.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
  }
  double uniform() { return static_cast<double>(next() >> 11) * 0x1.0p-53; }  // [0, 1)
  double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
  int integer(int lo, int hi) {  // lo..hi inclusive
    return lo + static_cast<int>(uniform() * (hi - lo + 1));
  }
  bool chance(double p) { return uniform() < p; }
  // Each of n trials succeeds with chance p. One uniform per trial: exact,
  // and only integer and comparison arithmetic, so every platform agrees;
  // the zones simulated here hold at most a few hundred thousand dogs.
  int binomial(int n, double p) {
    int hits = 0;
    for (int i = 0; i < n; ++i) hits += chance(p) ? 1 : 0;
    return hits;
  }

 private:
  std::uint64_t state_;
};

// The start of stream number `index` of the series `seed`: streams of nearby
// indices are unrelated, so work split by index gives the same numbers
// however it is shared out.
inline std::uint64_t stream_seed(std::uint64_t seed, std::uint64_t index) {
  Random mix(seed ^ (0xD1B54A32D192ED03ULL * (index + 1)));
  mix.next();
  return mix.next();
}

}  // namespace dogpop_analysis
