// Game time as the frame loop sees it: this frame's duration, the game seconds so far and the
// frame number.
#pragma once

#include <cstdint>

namespace engine {

struct FrameTime {
  float delta = 0;         // duration of the current frame, seconds
  double time = 0;         // game seconds since the scene started, at the start of this frame
  std::int64_t frame = 0;  // number of the current frame, 1 for the first
};

}  // namespace engine
