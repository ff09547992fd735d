// Which scene object lies under a screen point: through the interface event system (widgets
// first, then scene objects) or through a 2D physics point query.
#pragma once

#include <vector>

#include "engine/scene/Ref.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/ui/EventSystem.hpp"

namespace engine {
class Scene;
}

namespace farm {

// The pointer-event record of an interface query.
struct PointerEventData {
  engine::Vec2 position{};
};

// One hit of the last interface query, kept as a handle so that it reads as none once the
// object has left the scene.
struct RaycastResult {
  engine::Ref<engine::SceneObject> object;
  bool isWidget = false;
};

class Raycaster {
 public:
  // The record and the hits of the last interface query; every query replaces both.
  static PointerEventData pointerData;
  static std::vector<RaycastResult> resultsData;

  // The topmost object under `position` (screen pixels), widget or scene object, or none.
  static engine::SceneObject* GetObjectFromRay(const engine::Scene& scene, engine::Vec2 position);
  // Every hit under `position`, topmost first, as the event system reports them.
  static std::vector<engine::RaycastHit> GetRaycastResults(const engine::Scene& scene,
                                                           engine::Vec2 position);
  // The first object whose collider contains the pointer's plot point (main camera), or none.
  static engine::SceneObject* GetObjectFromRay2D(const engine::Scene& scene);

  // Whether the first hit of the last interface query is an interface widget.
  static bool FirstHitIsWidget();

 private:
  static std::vector<engine::RaycastHit> Query(const engine::Scene& scene, engine::Vec2 position);
};

}  // namespace farm
