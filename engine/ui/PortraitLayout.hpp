// A second layout of an interface element for screens held upright (taller than wide): its
// anchors, pivot, position and size there. Fields left out keep the element's own (landscape)
// values. When its canvas turns from one orientation to the other, the element takes the
// layout of the new one and is placed by its anchors again.
#pragma once

#include <optional>

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class RectTransform;

class PortraitLayout : public ComponentOf<PortraitLayout> {
 public:
  static constexpr const char* kTypeName = "PortraitLayout";

  // Unset (NaN) values mean "as in landscape".
  Vec2 anchorMin{kUnset, kUnset};
  Vec2 anchorMax{kUnset, kUnset};
  Vec2 pivot{kUnset, kUnset};
  Vec2 anchoredPosition{kUnset, kUnset};
  Vec2 sizeDelta{kUnset, kUnset};

  // Gives `rect` the layout of that orientation and places it by its anchors.
  void Apply(RectTransform& rect, bool portrait);

  template <class V>
  void Fields(V& v) {
    v("anchorMin", anchorMin);
    v("anchorMax", anchorMax);
    v("pivot", pivot);
    v("anchoredPosition", anchoredPosition);
    v("sizeDelta", sizeDelta);
  }

 private:
  static constexpr float kUnset = __builtin_nanf("");
  struct Layout {
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  // The element's own layout, taken the first time it turns.
  std::optional<Layout> landscape_;
};

}  // namespace engine
