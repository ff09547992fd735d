/*
 * Converts between an element's anchors, pivot and offset and the position of its transform, and
 * derives its screen rectangle. The nearest canvas or RectTransform above is the layout parent,
 * and sizes are found by recursion up to a canvas. Place turns anchoredPosition into a transform
 * position and records the parent size and scale it used; AnchoredFrom is its inverse, and
 * Relayout needs those records to read the offset back. The rectangle is taken from the transform,
 * so it follows moves made without the anchors.
 */
#include "engine/ui/RectTransform.hpp"

#include <cmath>

#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"

namespace engine {

namespace {

Vec2 Mul(Vec2 a, Vec2 b) {
  return {a.x * b.x, a.y * b.y};
}

Vec2 LerpVec(Vec2 a, Vec2 b, Vec2 t) {
  return {Lerp(a.x, b.x, t.x), Lerp(a.y, b.y, t.y)};
}

// A zero scale yields 0 rather than an infinity or NaN that would spread into stored positions.
float SafeDivide(float v, float by) {
  return by != 0 ? v / by : 0.0f;
}

}  // namespace

// Two scene counters guard the kept values: structureChanges covers the parents and canvases
// found, objectChanges the position and scale. An object outside a scene has no counters, so
// everything is looked up on each call.
const RectTransform::Hierarchy& RectTransform::CurrentHierarchy() const {
  Hierarchy& h = kept_.value;
  const Scene* scene = object().scene();
  if (scene != nullptr && h.scene == scene && h.structure == scene->structureChanges()) {
    // Only moves since: the parents and canvases found stand (a reward flying over the
    // interface moves nothing else).
    if (h.changes != scene->objectChanges()) {
      h.changes = scene->objectChanges();
      h.position = transform().position();
      h.scale = transform().lossyScale();
    }
    return h;
  }
  h = {};
  h.scene = scene;
  h.structure = scene != nullptr ? scene->structureChanges() : 0;
  h.changes = scene != nullptr ? scene->objectChanges() : 0;
  h.own_canvas = object().GetComponent<Canvas>();
  h.canvas = Canvas::Of(object());
  // The climb stops at the first canvas or RectTransform and passes over objects with neither.
  // Canvas is tested first, so an object carrying both supplies the screen size.
  for (const SceneObject* o = object().parent(); o != nullptr; o = o->parent()) {
    if (const Canvas* canvas = o->GetComponent<Canvas>()) {
      h.parent_object = o;
      h.parent_canvas = canvas;
      break;
    }
    if (const RectTransform* rt = o->GetComponent<RectTransform>()) {
      h.parent_object = o;
      h.parent_rect = rt;
      break;
    }
  }
  h.position = transform().position();
  h.scale = transform().lossyScale();
  return h;
}

// A canvas counts as having its pivot at (0, 0). With neither kind of parent the result is empty,
// which callers detect by its null object.
RectTransform::LayoutParent RectTransform::FindLayoutParent() const {
  const Hierarchy& h = CurrentHierarchy();
  if (h.parent_canvas != nullptr) return {h.parent_object, h.parent_canvas->screenSize(), {0, 0}};
  if (h.parent_rect != nullptr) {
    return {h.parent_object, h.parent_rect->layoutSize(), h.parent_rect->pivot};
  }
  return {};
}

float RectTransform::CanvasScale() const {
  const Canvas* canvas = CurrentHierarchy().canvas;
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

Vec2 RectTransform::layoutSize() const {
  return LayoutSizeIn(CurrentHierarchy());
}

// The parent size is already in pixels, so only sizeDelta is scaled. Anchors 0 and 1 in a parent
// 1000 wide, with sizeDelta -40 and scale 2, give 1000 - 80 = 920; equal anchors leave just the
// scaled sizeDelta.
Vec2 RectTransform::LayoutSizeIn(const Hierarchy& h) const {
  if (h.own_canvas != nullptr) return h.own_canvas->screenSize();
  Vec2 parent{};
  if (h.parent_canvas != nullptr) {
    parent = h.parent_canvas->screenSize();
  } else if (h.parent_rect != nullptr) {
    parent = h.parent_rect->layoutSize();
  }
  const float scale = h.canvas != nullptr ? h.canvas->scaleFactor() : 1.0f;
  return Mul(anchorMax - anchorMin, parent) + sizeDelta * scale;
}

// The transform's position is where the pivot lies: size 200 by 100 with pivot (0.5, 0.5) at (300,
// 200) starts at (200, 150). The absolute scale keeps a mirrored element's size from going
// negative.
ScreenRect RectTransform::rect() const {
  const Hierarchy& h = CurrentHierarchy();
  const Vec2 base = LayoutSizeIn(h);
  const Vec2 size{base.x * std::fabs(h.scale.x), base.y * std::fabs(h.scale.y)};
  const Vec2 at = h.position.xy() - Mul(pivot, size);
  return {at.x, at.y, size.x, size.y};
}

// Anchors 0.2 and 0.6 with pivot 0.5 meet at 0.4, which is 400 in a parent 1000 wide.
Vec2 RectTransform::AnchorReference(Vec2 parent_size) const {
  return Mul(LerpVec(anchorMin, anchorMax, pivot), parent_size);
}

// The pivot relative to the layout parent's pivot, in the parent's unscaled pixels.
Vec2 RectTransform::LocalInParent(const LayoutParent& parent) const {
  if (object().parent() == parent.object) return transform().localPosition().xy();
  const Vec3 origin = parent.object->transform().position();
  const Vec3 scale = parent.object->transform().lossyScale();
  const Vec3 d = transform().position() - origin;
  return {SafeDivide(d.x, scale.x), SafeDivide(d.y, scale.y)};
}

// The inverse of LocalInParent. Layout decides x and y only, so z is carried over in both
// branches.
void RectTransform::PlaceLocal(const LayoutParent& parent, Vec2 local) {
  if (object().parent() == parent.object) {
    const Vec3 old = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, old.z});
    return;
  }
  // Objects without a rectangle sit between this element and its layout parent.
  const Vec3 origin = parent.object->transform().position();
  const Vec3 scale = parent.object->transform().lossyScale();
  const float z = transform().position().z;
  transform().SetPosition({origin.x + local.x * scale.x, origin.y + local.y * scale.y, z});
}

// Adding the parent's pivot share measures from its corner. With width 1000, parent pivot 0.5 and
// a local x of 100, that is 600; an anchor reference of 500 and scale 2 then give an offset of 50.
Vec2 RectTransform::AnchoredFrom(const LayoutParent& parent, Vec2 parent_size, float scale) const {
  const Vec2 from_parent_corner = LocalInParent(parent) + Mul(parent.pivot, parent_size);
  const Vec2 offset = from_parent_corner - AnchorReference(parent_size);
  return {SafeDivide(offset.x, scale), SafeDivide(offset.y, scale)};
}

// Runs AnchoredFrom backwards: 500 + 50 * 2 = 600 from the corner, less the pivot's 500, is a
// local x of 100.
void RectTransform::Place(const LayoutParent& parent, float scale) {
  const Vec2 corner = AnchorReference(parent.size) + anchoredPosition * scale;
  PlaceLocal(parent, corner - Mul(parent.pivot, parent.size));
  placed_ = true;
  placed_parent_size_ = parent.size;
  placed_scale_ = scale;
}

// Without a layout parent nothing moves and placed_ keeps its value, so an element never placed is
// still skipped by Relayout.
void RectTransform::ApplyAnchors() {
  const LayoutParent parent = FindLayoutParent();
  if (parent.object == nullptr) return;
  Place(parent, CanvasScale());
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchoredPosition = position;
  ApplyAnchors();
}

// Computed from the transform, so it can differ from the anchoredPosition field after a direct
// move.
Vec2 RectTransform::CurrentAnchoredPosition() const {
  const LayoutParent parent = FindLayoutParent();
  if (parent.object == nullptr) return anchoredPosition;
  return AnchoredFrom(parent, parent.size, CanvasScale());
}

// Reading the offset back first preserves moves made directly on the transform. When the scale
// goes from 1 to 2, an offset of 50 ends up 100 pixels from the anchor.
void RectTransform::Relayout(const Canvas& canvas) {
  if (!placed_) return;  // not in the scene yet: its creation hook places it
  const LayoutParent parent = FindLayoutParent();
  if (parent.object == nullptr) return;
  // The offset is read against the layout it was placed with.
  anchoredPosition = AnchoredFrom(parent, placed_parent_size_, placed_scale_);
  Place(parent, canvas.scaleFactor());
}

void RectTransform::OnCreate() {
  // A copy of an element that was already placed keeps the place it was copied with.
  if (!placed_) ApplyAnchors();
}

}  // namespace engine
