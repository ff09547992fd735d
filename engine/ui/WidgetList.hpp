// The widgets of every canvas as the interface draws them, bottom first: canvases by sorting
// order, then each canvas's tree depth first (a parent before its children, earlier siblings
// before later ones). Each entry carries what drawing and hit-testing need: the rectangle, the
// clip of the scroll views above it, the product of the fade groups' opacities and whether
// the pointer can hit it.
#pragma once

#include <vector>

#include "engine/render/ScreenRect.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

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
// The same for canvases already found (Canvas::InDrawingOrder), sparing another scene walk.
std::vector<WidgetEntry> CollectWidgets(const std::vector<Canvas*>& canvases);

// Calls `visit` for every created, switched-on component of type T on the active objects below
// the canvases (the canvas objects included), in scene order. Interface components live there,
// so this spares a walk over every component of the plot; a closed window's content, hidden
// below an inactive object however much of it there is, costs nothing.
template <class T, class Visit>
void ForEachInCanvases(const std::vector<Canvas*>& canvases, Visit visit);

namespace detail {
template <class T, class Visit>
void VisitBelow(const SceneObject& object, Visit& visit) {
  if (!object.activeSelf()) return;
  // Walked every frame over the whole interface: no list of the components is made.
  object.ForEachComponent<T>([&](T& c) {
    if (c.enabled() && c.Created()) visit(c);
  });
  for (const auto& child : object.children()) VisitBelow<T>(*child, visit);
}
}  // namespace detail

template <class T, class Visit>
void ForEachInCanvases(const std::vector<Canvas*>& canvases, Visit visit) {
  for (const Canvas* canvas : canvases) {
    detail::VisitBelow<T>(canvas->object(), visit);
  }
}

}  // namespace engine
