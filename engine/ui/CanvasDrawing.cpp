/*
 * Flattens the canvases' object trees into a list of widgets, then draws that list through a
 * UiPainter. Collect gathers the canvases, viewports and button tints first, because Walk looks
 * them up while it goes down each tree. Walk appends an entry for each enabled graphic, parents
 * before children, and Draw paints the entries in that same order. An entry holds index ranges
 * into the shared fade and clip arrays rather than vectors of its own. The entries keep raw
 * pointers, so Draw needs a Collect whose objects still exist.
 */
#include "engine/ui/CanvasDrawing.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

namespace {

// True when `component` is on, made and on an active object below one of `canvases` (the
// canvas objects included).
bool ShowsIn(const Component& component, const std::vector<Canvas*>& canvases) {
  if (component.Removed() || !component.enabled() || !component.Created()) return false;
  if (!component.object().activeInHierarchy()) return false;
  for (const SceneObject* at = &component.object(); at != nullptr; at = at->parent()) {
    for (const Canvas* canvas : canvases) {
      if (&canvas->object() == at) return true;
    }
  }
  return false;
}

}  // namespace

void DrawCanvases(const Scene& scene, UiPainter& painter) {
  CanvasWidgets widgets;
  widgets.Collect(scene);
  widgets.Draw(scene, painter);
}

void CanvasWidgets::Collect(const Scene& scene) {
  // One walk of the scene finds the canvases for everything below.
  canvases_ = Canvas::InDrawingOrder(scene);
  // The lists are emptied first, so Collect can run again on the same CanvasWidgets without
  // doubling its entries.
  widgets_.clear();
  fades_.clear();
  clips_.clear();
  viewports_.clear();
  tints_.clear();
  // The scene's few scroll views and buttons, from its lists of them rather than a walk over
  // every object of the interface.
  for (const ScrollView* scroll : scene.ComponentsOfType<ScrollView>()) {
    if (!ShowsIn(*scroll, canvases_)) continue;
    if (const RectTransform* view = scroll->viewportTransform()) {
      viewports_.push_back(&view->object());
    }
  }
  for (const Button* button : scene.ComponentsOfType<Button>()) {
    if (!ShowsIn(*button, canvases_)) continue;
    if (const Graphic* target = button->target()) tints_.emplace_back(target, button);
  }
  // The last button naming a graphic tints it.
  std::stable_sort(tints_.begin(), tints_.end(), [](const auto& a, const auto& b) {
    // Ordering graphics by address serves only the binary search in Walk. Buttons that share a
    // graphic end up side by side in scene order, so the last of such a run is the last in the
    // scene.
    if (a.first != b.first) return a.first < b.first;
    return Scene::InSceneOrder(a.second->object(), b.second->object());
  });
  for (const Canvas* canvas : canvases_) {
    // Both chains start empty at the canvas object, so a fade group or viewport above it does not
    // reach its widgets.
    fade_path_.clear();
    clip_path_.clear();
    Walk(*canvas, canvas->object());
  }
}

// Fade groups are pushed before the graphics are visited, so a group also fades the widgets on its
// own object. On the way out both chains are cut back to their length on entry; otherwise the next
// sibling would inherit them.
void CanvasWidgets::Walk(const Canvas& canvas, const SceneObject& object) {
  if (!object.activeSelf()) return;
  const std::size_t fades_before = fade_path_.size();
  const std::size_t clips_before = clip_path_.size();
  object.ForEachComponent<const FadeGroup>([&](const FadeGroup& group) {
    if (group.enabled()) fade_path_.push_back(&group);
  });
  object.ForEachComponent<Graphic>([&](Graphic& visited) {
    Graphic* graphic = &visited;
    if (!graphic->enabled()) return;
    Widget widget{graphic, object.GetComponent<RectTransform>(), &canvas};
    // The chain is copied because the path changes as the walk goes on. With 5 entries already in
    // fades_ and two groups above, the widget gets the range 5 to 7; with no group it gets the
    // empty range 5 to 5.
    widget.fades_from = fades_.size();
    fades_.insert(fades_.end(), fade_path_.begin(), fade_path_.end());
    widget.fades_to = fades_.size();
    widget.clips_from = clips_.size();
    clips_.insert(clips_.end(), clip_path_.begin(), clip_path_.end());
    widget.clips_to = clips_.size();
    const Shadow* shadow = object.GetComponent<Shadow>();
    widget.shadow = shadow != nullptr && shadow->enabled() ? shadow : nullptr;
    // The search lands just past the run of entries for this graphic, so the entry before it is
    // the last button naming it. If that entry is for another graphic, or there is none, the tint
    // stays null.
    auto tint =
        std::upper_bound(tints_.begin(), tints_.end(), graphic,
                         [](const Graphic* g, const std::pair<const Graphic*, const Button*>& t) {
                           return g < t.first;
                         });
    if (tint != tints_.begin() && std::prev(tint)->first == graphic) {
      widget.tint = std::prev(tint)->second;
    }
    widgets_.push_back(widget);
  });
  // A viewport clips what lies below it, not itself.
  if (std::find(viewports_.begin(), viewports_.end(), &object) != viewports_.end()) {
    if (const RectTransform* rt = object.GetComponent<RectTransform>()) clip_path_.push_back(rt);
  }
  for (const auto& child : object.children()) {
    if (child->GetComponent<Canvas>() != nullptr) continue;  // not supported: see Canvas.hpp
    Walk(canvas, *child);
  }
  fade_path_.resize(fades_before);
  clip_path_.resize(clips_before);
}

void CanvasWidgets::Draw(const Scene& scene, UiPainter& painter) const {
  // Sizes are set before any rectangle is read, since layout starts from the canvas's screen size.
  // Without a main camera the canvases keep the size they had.
  if (const Camera* camera = Camera::Main(scene)) {
    for (Canvas* canvas : canvases_) canvas->SetScreenSize(camera->screenSize());
  }
  for (const Widget& widget : widgets_) {
    // Starts from the canvas and shrinks with each viewport above, so a widget in nested scroll
    // views shows only where all of them overlap.
    ScreenRect clip = widget.canvas->rect();
    for (std::size_t i = widget.clips_from; i < widget.clips_to; ++i) {
      clip = clip.Intersect(clips_[i]->rect());
    }
    if (clip.Empty()) continue;
    float opacity = 1.0f;
    for (std::size_t i = widget.fades_from; i < widget.fades_to; ++i) {
      // Nested groups multiply: 0.5 inside 0.5 leaves 0.25. Clamping each one keeps an opacity
      // above 1 from cancelling the fade of another group.
      opacity *= Clamp01(fades_[i]->opacity);
    }
    Color color = widget.graphic->color;
    if (widget.tint != nullptr) color = Multiply(color, widget.tint->currentTint());
    color.a *= opacity;
    if (color.a <= 0) continue;
    const ScreenRect rect =
        widget.layout != nullptr ? widget.layout->rect() : widget.graphic->rect();
    const float scale = widget.canvas->scaleFactor();
    if (widget.shadow != nullptr) {
      Color shade = widget.shadow->effectColor;
      // The shadow fades along with its widget: a shade alpha of 0.5 under a widget at 0.4 becomes
      // 0.2.
      shade.a *= color.a;
      widget.graphic->DrawShadowed(painter, rect, color, shade,
                                   widget.shadow->effectDistance * scale, scale, clip);
      continue;
    }
    widget.graphic->Draw(painter, rect, color, scale, clip);
  }
}

}  // namespace engine
