// Layout of an interface element on the canvas: anchors, pivot and size in reference pixels.
// The element's Transform position is its pivot point in screen pixels (origin top left).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class RectTransform : public ComponentOf<RectTransform> {
 public:
  static constexpr const char* kTypeName = "RectTransform";

  Vec2 anchorMin{0.5f, 0.5f};  // fractions of the parent rectangle, (0, 0) top left
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};    // fractions of the own rectangle, (0, 0) top left
  Vec2 anchoredPosition{};   // offset of the pivot from the anchor point, reference pixels
  Vec2 sizeDelta{100, 100};  // size beyond the anchors' span, reference pixels

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }
};

}  // namespace engine
