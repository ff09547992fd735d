/*
 * Flattens the canvases' object trees into one list in drawing order. CollectWidgets first gathers
 * the scroll views' viewports, then sends a Walker down each canvas, and all walkers append to the
 * same vector. Clip, opacity and input state are passed down by value, so what one branch changes
 * does not reach its siblings.
 */
#include "engine/ui/WidgetList.hpp"

#include <unordered_set>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ScrollView.hpp"

namespace engine {

namespace {

struct WalkState {
  ScreenRect clip;
  float opacity = 1.0f;
  bool catches = true;
};

class Walker {
 public:
  Walker(const Canvas& canvas, std::vector<WidgetEntry>& out) : canvas_(canvas), out_(out) {}

  void Viewport(const SceneObject* object) { viewports_.insert(object); }

  void Walk(const SceneObject& object, WalkState state) {
    if (!object.activeSelf()) return;
    for (const FadeGroup* group : object.GetComponents<FadeGroup>()) {
      if (!group->enabled()) continue;
      // Nested groups multiply: 0.5 below 0.5 gives 0.25. At 0 the widgets are still listed, and
      // only catchesInput decides whether they can be hit.
      state.opacity *= Clamp01(group->opacity);
      state.catches = state.catches && group->catchesInput;
    }
    for (Graphic* graphic : object.GetComponents<Graphic>()) {
      if (!graphic->enabled()) continue;
      out_.push_back({graphic, &canvas_, graphic->rect(), state.clip, state.opacity,
                      state.catches && graphic->raycastTarget});
    }
    // Comes after the object's own graphics are listed, so a viewport's background keeps the outer
    // clip and only its children are cut to the viewport.
    if (viewports_.count(&object) != 0) {
      if (const RectTransform* rt = object.GetComponent<RectTransform>()) {
        state.clip = state.clip.Intersect(rt->rect());
      }
    }
    for (const auto& child : object.children()) {
      if (child->GetComponent<Canvas>() != nullptr) continue;  // not supported: see Canvas.hpp
      Walk(*child, state);
    }
  }

 private:
  const Canvas& canvas_;
  std::vector<WidgetEntry>& out_;
  std::unordered_set<const SceneObject*> viewports_;
};

}  // namespace

std::vector<WidgetEntry> CollectWidgets(const Scene& scene) {
  return CollectWidgets(Canvas::InDrawingOrder(scene));
}

std::vector<WidgetEntry> CollectWidgets(const std::vector<Canvas*>& canvases) {
  std::vector<const SceneObject*> viewports;
  // Switched-off scroll views are not visited, so their viewports do not clip.
  ForEachInCanvases<ScrollView>(canvases, [&](const ScrollView& scroll) {
    if (const RectTransform* view = scroll.viewportTransform())
      viewports.push_back(&view->object());
  });
  std::vector<WidgetEntry> entries;
  for (const Canvas* canvas : canvases) {
    Walker walker(*canvas, entries);
    for (const SceneObject* v : viewports) walker.Viewport(v);
    walker.Walk(canvas->object(), {canvas->rect(), 1.0f, true});
  }
  return entries;
}

}  // namespace engine
