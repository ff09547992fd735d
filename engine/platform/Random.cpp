// Uniform integer draws over the standard library's Mersenne Twister.
#include "engine/platform/Random.hpp"

#include <utility>

namespace engine {

namespace {

std::uint64_t SeedFromDevice() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

}  // namespace

Random::Random() : engine_(SeedFromDevice()) {}

Random::Random(std::uint64_t seed) : engine_(seed) {}

int Random::Range(int min, int max) {
  if (max < min) std::swap(min, max);
  return std::uniform_int_distribution<int>(min, max)(engine_);
}

}  // namespace engine
