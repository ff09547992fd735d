// Layout of an interface element on the canvas: anchors, pivot and size in reference pixels.
//
// The element's Transform position is its pivot point in screen pixels (origin top left, y
// down), and that position is the truth: followers, scrolling and animations move elements by
// setting it. The anchors place an element only at two moments:
//   - when the element is created in the scene (its creation hook): the pivot goes to the
//     anchor reference point (anchors interpolated by the pivot, in the parent's rectangle)
//     plus anchoredPosition × canvas scale. This holds for copies too, even one made with
//     Scene::Copy(template, parent, position): the position given there is for plot objects
//     and an element's anchors decide its first place (so every copy of a list row lands in
//     its layout). To put a copied element at a screen point, set its Transform position (or
//     SetAnchoredPosition) after the copy; it stays there;
//   - when the canvas is laid out again (the screen size changed): the element keeps its
//     current offset from its anchor, in reference pixels, against the new parent size and
//     scale.
// The size follows the fields at every moment: (anchorMax − anchorMin) × parent size +
// sizeDelta × canvas scale, times the object's scale (so scaling a window scales its
// rectangle and, through the Transform, its children's places too).
//
// What the rectangle takes from the hierarchy (the layout parent, the canvas, the object's
// place and scale on the screen) is kept while the scene reports no object changed; the
// fields, the parents' sizes and the canvas's screen and scale are read at every call, so an
// interface that stands still costs a frame a few multiplications per element.
#pragma once

#include <cstdint>

#include "engine/render/ScreenRect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Canvas;
class Scene;

class RectTransform : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle, (0, 0) top left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // fractions of the own rectangle, (0, 0) top left
  Vec2 anchoredPosition{};   // offset of the pivot from the anchor point, reference pixels
  Vec2 sizeDelta{100, 100};  // size beyond the anchors' span, reference pixels

  // The element's rectangle on the screen now.
  ScreenRect rect() const;
  // Size in screen pixels before the object's own scale and its parents' scales.
  Vec2 layoutSize() const;

  // Moves the pivot to the place the anchors and anchoredPosition give.
  void ApplyAnchors();
  // Sets anchoredPosition and moves the element there.
  void SetAnchoredPosition(Vec2 position);
  // The pivot's offset from its anchor point now, in reference pixels (follows moves of the
  // Transform).
  Vec2 CurrentAnchoredPosition() const;
  // Called by the canvas when its scale or screen size changed.
  void Relayout(const Canvas& canvas);

  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

 private:
  // The rectangle the anchors refer to: the nearest RectTransform above, or the canvas.
  struct LayoutParent {
    const SceneObject* object = nullptr;
    Vec2 size{};
    Vec2 pivot{};
  };
  LayoutParent FindLayoutParent() const;
  float CanvasScale() const;
  Vec2 AnchorReference(Vec2 parent_size) const;
  Vec2 LocalInParent(const LayoutParent& parent) const;
  void PlaceLocal(const LayoutParent& parent, Vec2 local);
  Vec2 AnchoredFrom(const LayoutParent& parent, Vec2 parent_size, float scale) const;
  void Place(const LayoutParent& parent, float scale);

  // What the element's rectangle takes from the hierarchy and the transforms, as it was when
  // the scene had reported `structure` changes of its objects' parents and components and
  // `changes` changes in all (moves too). A copy of the element starts without it.
  struct Hierarchy {
    const Scene* scene = nullptr;
    std::uint64_t structure = 0;
    std::uint64_t changes = 0;
    const Canvas* own_canvas = nullptr;  // a canvas on the element's own object
    const Canvas* canvas = nullptr;      // the nearest canvas on it or above it
    // The layout parent's object and what on it gives the rectangle (none: no layout parent).
    const SceneObject* parent_object = nullptr;
    const RectTransform* parent_rect = nullptr;
    const Canvas* parent_canvas = nullptr;
    Vec3 position{};
    Vec3 scale{1, 1, 1};
  };
  struct KeptHierarchy {
    Hierarchy value;
    KeptHierarchy() = default;
    KeptHierarchy(const KeptHierarchy&) {}
    KeptHierarchy& operator=(const KeptHierarchy&) {
      value = {};
      return *this;
    }
  };
  // The hierarchy as it is now: kept, or found again when the scene moved on (always found
  // again for an element outside a scene).
  const Hierarchy& CurrentHierarchy() const;
  Vec2 LayoutSizeIn(const Hierarchy& hierarchy) const;

  // What the last placement was computed against (for keeping the offset on a relayout).
  bool placed_ = false;
  Vec2 placed_parent_size_{};
  float placed_scale_ = 1.0f;
  mutable KeptHierarchy kept_;
};

}  // namespace engine
