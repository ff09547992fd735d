#include "engine/render/Camera.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

float Camera::UnitsPerPixel() const {
  return screen_size_.y > 0 ? 2.0f * orthographicSize / screen_size_.y : 0.0f;
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec3 eye = transform().position();
  const float k = UnitsPerPixel();
  return {eye.x + (screen.x - screen_size_.x * 0.5f) * k,
          eye.y - (screen.y - screen_size_.y * 0.5f) * k};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
  const Vec3 eye = transform().position();
  const float k = UnitsPerPixel();
  if (k == 0) return {0, 0, world.z - eye.z};
  return {screen_size_.x * 0.5f + (world.x - eye.x) / k,
          screen_size_.y * 0.5f - (world.y - eye.y) / k, world.z - eye.z};
}

Camera* Camera::Main(const Scene& scene) {
  for (SceneObject* object : scene.AllObjects()) {
    if (!object->activeInHierarchy()) continue;
    Camera* camera = object->GetComponent<Camera>();
    if (camera != nullptr && camera->enabled()) return camera;
  }
  return nullptr;
}

}  // namespace engine
