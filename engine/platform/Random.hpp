// Uniform random integers, seeded from the system's random source or, for tests, by hand.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  Random();
  explicit Random(std::uint64_t seed);

  // A whole number from `min` to `max`, both included, every one equally likely. When `max`
  // is below `min` the two are taken the other way round.
  int Range(int min, int max);

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
