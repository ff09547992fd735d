// The interface event system: what lies under a screen point, topmost first — interface
// widgets first (in drawing order, topmost first), then scene objects under the pointer (a
// physics point query). A press that lands on a widget is not delivered to the object behind.
#pragma once

#include <vector>

#include "engine/scene/FrameSystem.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class SceneObject;
class Scene;

struct RaycastHit {
  SceneObject* object = nullptr;
  bool isWidget = false;  // the object carries an interface graphic (image, text)
};

class EventSystem : public FrameSystem {
 public:
  // Everything under `screen` (pixels, origin top left), topmost first.
  std::vector<RaycastHit> RaycastAll(const Scene& scene, Vec2 screen) const;
};

}  // namespace engine
