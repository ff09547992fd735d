/*
 * Maps between pixels and plot points by the camera's position and one scale for both axes, and
 * picks the scene's main camera.
 */
#include "engine/render/Camera.hpp"

#include "engine/scene/Scene.hpp"

namespace engine {

float Camera::UnitsPerPixel() const {
  // With orthographicSize 5 and a height of 720, this is 10 / 720, about 0.0139.
  return screen_size_.y > 0 ? 2.0f * orthographicSize / screen_size_.y : 0.0f;
}

Vec2 Camera::ScreenToWorld(Vec2 screen) const {
  const Vec3 eye = transform().position();
  const float k = UnitsPerPixel();
  // The screen's centre maps to the camera's position; y flips sign.
  return {eye.x + (screen.x - screen_size_.x * 0.5f) * k,
          eye.y - (screen.y - screen_size_.y * 0.5f) * k};
}

Vec3 Camera::WorldToScreen(Vec3 world) const {
  const Vec3 eye = transform().position();
  const float k = UnitsPerPixel();
  // A screen without height would mean dividing by zero.
  if (k == 0) return {0, 0, world.z - eye.z};
  return {screen_size_.x * 0.5f + (world.x - eye.x) / k,
          screen_size_.y * 0.5f - (world.y - eye.y) / k, world.z - eye.z};
}

Camera* Camera::Main(const Scene& scene) {
  // From the scene's few cameras, not from a walk over every object.
  Camera* main = nullptr;
  for (Camera* camera : scene.ComponentsOfType<Camera>()) {
    if (!camera->enabled() || !camera->object().activeInHierarchy()) continue;
    // An object's first camera stands for it.
    if (camera->object().GetComponent<Camera>() != camera) continue;
    // Keeps the earliest in scene order, whatever order the list has.
    if (main == nullptr || Scene::InSceneOrder(camera->object(), main->object())) {
      main = camera;
    }
  }
  return main;
}

}  // namespace engine
