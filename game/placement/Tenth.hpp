// The placement grid: plot coordinates are taken to the nearest tenth of a unit.
#pragma once

#include <cmath>

namespace farm {

// `v` to the nearest multiple of 0.1, computed in double precision with an exact half going to
// the even tenth (the default rounding mode), stored back as float.
inline float Tenth(float v) {
  return static_cast<float>(std::nearbyint(static_cast<double>(v) * 10.0) / 10.0);
}

}  // namespace farm
