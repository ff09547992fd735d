/*
 * Sizes root canvases to the screen and lays out the elements below them. SyncScreens passes the
 * main camera's screen size to each canvas from InDrawingOrder; SetScreenSize stores a changed
 * size and calls LayOut, which walks the tree from parent to child. The elements are given the
 * canvas itself, so screen_size_ has to be up to date before the walk starts.
 */
#include "engine/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/PortraitLayout.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// Parents before their children, so that each is laid out in its parent's new rectangle.
void RelayoutBelow(SceneObject& object, const Canvas& canvas, bool turned) {
  for (const auto& child : object.children()) {
    // Canvases inside canvases are not supported (see Canvas.hpp): leave them alone.
    if (child->GetComponent<Canvas>() != nullptr) continue;
    if (RectTransform* rt = child->GetComponent<RectTransform>()) {
      // PortraitLayout is consulted only when the orientation has flipped; at other times the
      // element is laid out from its current settings.
      PortraitLayout* turn = turned ? child->GetComponent<PortraitLayout>() : nullptr;
      if (turn != nullptr) {
        turn->Apply(*rt, canvas.portrait());
      } else {
        rt->Relayout(canvas);
      }
    }
    // Goes down even through children without a RectTransform, so elements below them are still
    // reached.
    RelayoutBelow(*child, canvas, turned);
  }
}

}  // namespace

void Canvas::SetScreenSize(Vec2 size) {
  // An unchanged size costs no layout, so SyncScreens can be called repeatedly.
  if (size == screen_size_) return;
  screen_size_ = size;
  LayOut();
}

float Canvas::scaleFactor() const {
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0) return 1.0f;
  const float wr = screen_size_.x / referenceResolution.x;
  const float hr = screen_size_.y / referenceResolution.y;
  // A ratio of zero or less has no usable logarithm, so it takes this path in every mode and the
  // scale is held at 0.
  if (scaleMode == ScaleMode::Shrink || wr <= 0 || hr <= 0) return std::max(0.0f, std::min(wr, hr));
  if (scaleMode == ScaleMode::ShorterSide) {
    // With a 1280 by 720 reference, a 720 by 1280 screen gives min(720/720, 1280/1280) = 1, where
    // Shrink would give 0.5625.
    const float shorter = std::min(screen_size_.x, screen_size_.y);
    const float longer = std::max(screen_size_.x, screen_size_.y);
    const float ref_shorter = std::min(referenceResolution.x, referenceResolution.y);
    const float ref_longer = std::max(referenceResolution.x, referenceResolution.y);
    return std::max(0.0f, std::min(shorter / ref_shorter, longer / ref_longer));
  }
  const float t = Clamp01(matchWidthOrHeight);
  // Blending logarithms balances doubling against halving: ratios 2 and 0.5 at t = 0.5 give 1,
  // where a plain average gives 1.25.
  return std::exp2(Lerp(std::log2(wr), std::log2(hr), t));
}

ScreenRect Canvas::rect() const {
  const Vec3 origin = transform().position();
  return {origin.x, origin.y, screen_size_.x, screen_size_.y};
}

void Canvas::LayOut() {
  // Compared before laid_portrait_ is overwritten. It starts false, so a first layout on an
  // upright screen counts as a turn.
  const bool turned = portrait() != laid_portrait_;
  laid_portrait_ = portrait();
  RelayoutBelow(object(), *this, turned);
}

Canvas* Canvas::Of(const SceneObject& object) {
  for (const SceneObject* o = &object; o != nullptr; o = o->parent()) {
    if (Canvas* canvas = o->GetComponent<Canvas>()) return canvas;
  }
  return nullptr;
}

std::vector<Canvas*> Canvas::InDrawingOrder(const Scene& scene) {
  // From the scene's few canvases, not from a walk over every object.
  std::vector<Canvas*> found;
  for (Canvas* canvas : scene.ComponentsOfType<Canvas>()) {
    const SceneObject& object = canvas->object();
    if (canvas->Removed() || !canvas->enabled() || !object.activeInHierarchy()) continue;
    // An object's first canvas stands for it; one below another canvas is not drawn.
    if (object.GetComponent<Canvas>() != canvas) continue;
    // The search starts at the parent, since from the object itself it would find this very
    // canvas.
    if (object.parent() != nullptr && Of(*object.parent()) != nullptr) continue;
    found.push_back(canvas);
  }
  std::sort(found.begin(), found.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    // std::sort doesn't keep the order of equal elements, so ties are settled here.
    return Scene::InSceneOrder(a->object(), b->object());
  });
  return found;
}

void Canvas::SyncScreens(const Scene& scene) {
  const Camera* camera = Camera::Main(scene);
  if (camera == nullptr) return;
  for (Canvas* canvas : InDrawingOrder(scene)) canvas->SetScreenSize(camera->screenSize());
}

}  // namespace engine
