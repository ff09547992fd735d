// The widgets of every canvas as the interface draws them, bottom first: canvases by sorting
// order, then each canvas's tree depth first (a parent before its children, earlier siblings
// before later ones). Each entry carries what drawing and hit-testing need: the rectangle, the
// clip of the scroll views above it, the product of the fade groups' opacities and whether
// the pointer can hit it.
#pragma once

#include <vector>

#include "engine/render/ScreenRect.hpp"

namespace engine {

class Canvas;
class Graphic;
class Scene;

struct WidgetEntry {
  Graphic* graphic = nullptr;
  const Canvas* canvas = nullptr;
  ScreenRect rect;
  ScreenRect clip;
  float opacity = 1.0f;
  bool hittable = false;  // a raycast target, and every fade group above it catches input
};

// Only widgets that show: active objects, switched-on graphics, below a switched-on canvas.
std::vector<WidgetEntry> CollectWidgets(const Scene& scene);

}  // namespace engine
