// Whether the game's own feedback animations play (a scene service; without one they play). A
// headless run may skip them (farm --skip-animations): rewards land and effects end the moment
// they start, so a script's next frame already shows where everything ends up.
#pragma once

#include "engine/scene/Scene.hpp"

namespace engine {

struct AnimationSwitch {
  bool skipped = false;
};

inline bool AnimationsSkipped(const Scene& scene) {
  const AnimationSwitch* animations = scene.Service<AnimationSwitch>();
  return animations != nullptr && animations->skipped;
}

}  // namespace engine
