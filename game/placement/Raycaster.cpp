/*
 * Finds what lies under a screen point in two ways. The event system's query returns its hits and
 * also records them in static storage, which the widget test reads afterwards, so that test
 * answers for the latest query only. The 2D lookup asks the physics world instead and leaves the
 * record untouched.
 */
#include "game/placement/Raycaster.hpp"

#include "engine/input/Pointer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"

namespace farm {

PointerEventData Raycaster::pointerData;
std::vector<RaycastResult> Raycaster::resultsData;

std::vector<engine::RaycastHit> Raycaster::Query(const engine::Scene& scene,
                                                 engine::Vec2 position) {
  pointerData = PointerEventData{position};
  // Cleared before the service is looked up, so without an event system the record is empty rather
  // than left from the previous query.
  resultsData.clear();
  std::vector<engine::RaycastHit> hits;
  if (const auto* events = scene.Service<engine::EventSystem>()) {
    hits = events->RaycastAll(scene, position);
  }
  resultsData.reserve(hits.size());
  for (const engine::RaycastHit& hit : hits) {
    resultsData.push_back({engine::Ref<engine::SceneObject>(hit.object), hit.isWidget});
  }
  return hits;
}

engine::SceneObject* Raycaster::GetObjectFromRay(const engine::Scene& scene,
                                                 engine::Vec2 position) {
  const std::vector<engine::RaycastHit> hits = Query(scene, position);
  return hits.empty() ? nullptr : hits.front().object;
}

std::vector<engine::RaycastHit> Raycaster::GetRaycastResults(const engine::Scene& scene,
                                                             engine::Vec2 position) {
  return Query(scene, position);
}

bool Raycaster::FirstHitIsWidget() {
  // Call it right after the query it is about; any later query replaces the record. With no hits
  // it returns false, so callers tell empty ground from an object by the returned pointer.
  return !resultsData.empty() && resultsData.front().isWidget;
}

engine::SceneObject* Raycaster::GetObjectFromRay2D(const engine::Scene& scene) {
  const auto* pointer = scene.Service<engine::Pointer>();
  const auto* physics = scene.Service<engine::PhysicsWorld>();
  const engine::Camera* camera = engine::Camera::Main(scene);
  // Checked before the conversion below, which needs both the pointer and the camera.
  if (pointer == nullptr || physics == nullptr || camera == nullptr) return nullptr;
  // The camera looks along +z, so the ray has no length in the plot: a point test.
  const engine::Vec2 origin = camera->ScreenToWorld(pointer->ScreenPosition());
  engine::Collider* hit = physics->FirstAt(scene, origin);
  return hit != nullptr ? &hit->object() : nullptr;
}

}  // namespace farm
