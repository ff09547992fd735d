// Colour channels (0..1) as the 0..255 bytes the drawing device takes.
#pragma once

#include <cmath>
#include <cstdint>

namespace engine {

inline std::uint8_t ColorByte(float channel) {
  if (!(channel > 0)) return 0;  // negatives and NaN
  if (channel >= 1) return 255;
  return static_cast<std::uint8_t>(std::lround(channel * 255.0f));
}

}  // namespace engine
