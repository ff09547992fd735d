#include "app/TargetPoint.hpp"

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/RectTransform.hpp"

namespace farm::app {

TargetPoint FindTargetPoint(const engine::Scene& scene, const std::string& name) {
  TargetPoint out;
  engine::SceneObject* object = scene.FindActive(name);
  if (object == nullptr) {
    out.error = "no active scene object named \"" + name + "\"";
    return out;
  }
  const engine::Vec3 position = object->transform().position();
  if (const auto* rect = object->GetComponent<engine::RectTransform>()) {
    // A widget's position is its pivot in screen pixels; the pivot's fractions run from the
    // top left of its rectangle.
    const engine::Vec2 size = rect->sizeDelta;
    out.point = engine::Vec2{position.x + (0.5f - rect->pivot.x) * size.x,
                             position.y + (0.5f - rect->pivot.y) * size.y};
    return out;
  }
  const engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr) {
    out.error = "\"" + name + "\" is a scene object, but the scene has no active camera";
    return out;
  }
  out.point = camera->WorldToScreen(position).xy();
  return out;
}

}  // namespace farm::app
