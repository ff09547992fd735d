// Orthographic camera looking toward +z: converts between screen pixels and plot points.
// Screen pixels have their origin at the top left, y growing downward.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Scene;

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr const char* kTypeName = "Camera";

  // Half the view's height in plot units.
  float orthographicSize = 5.0f;
  Color background{0.36f, 0.6f, 0.32f, 1.0f};

  // The screen (or off-screen frame) in pixels; set by the renderer every frame.
  Vec2 screenSize() const { return screen_size_; }
  void SetScreenSize(Vec2 size) { screen_size_ = size; }

  // Plot point (x, y) under a screen pixel; depth is ignored (parallel projection).
  Vec2 ScreenToWorld(Vec2 screen) const;
  // Screen pixel of a plot point; z of the result is the point's depth from the camera.
  Vec3 WorldToScreen(Vec3 world) const;
  // Plot units per screen pixel.
  float UnitsPerPixel() const;

  // The main camera: the first active, switched-on camera in scene order.
  static Camera* Main(const Scene& scene);

  template <class V>
  void Fields(V& v) {
    v("orthographicSize", orthographicSize);
    v("background", background);
  }

 private:
  Vec2 screen_size_{1280, 720};
};

}  // namespace engine
