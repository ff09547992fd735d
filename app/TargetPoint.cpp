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
  if (const auto* rect = object->GetComponent<engine::RectTransform>()) {
    // The rectangle the interface hit-tests: laid out on its canvas (anchors, scale to the
    // screen) and scaled with its object.
    const engine::ScreenRect r = rect->rect();
    out.point = engine::Vec2{r.x + 0.5f * r.w, r.y + 0.5f * r.h};
    return out;
  }
  const engine::Vec3 position = object->transform().position();
  const engine::Camera* camera = engine::Camera::Main(scene);
  if (camera == nullptr) {
    out.error = "\"" + name + "\" is a scene object, but the scene has no active camera";
    return out;
  }
  out.point = camera->WorldToScreen(position).xy();
  return out;
}

}  // namespace farm::app
