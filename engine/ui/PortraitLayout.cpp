/*
 * Switches a RectTransform between its own layout and the portrait one, then has it placed again.
 */
#include "engine/ui/PortraitLayout.hpp"

#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {

// Each axis falls back separately: (NaN, 40) with fallback (10, 20) gives (10, 40).
Vec2 Or(Vec2 value, Vec2 fallback) {
  return {std::isnan(value.x) ? fallback.x : value.x, std::isnan(value.y) ? fallback.y : value.y};
}

}  // namespace

void PortraitLayout::Apply(RectTransform& rect, bool portrait) {
  // Captured once, before the first overwrite; a later capture could take portrait values for the
  // element's own.
  if (!landscape_) {
    landscape_ =
        Layout{rect.anchorMin, rect.anchorMax, rect.pivot, rect.anchoredPosition, rect.sizeDelta};
  }
  const Layout& own = *landscape_;
  if (portrait) {
    rect.anchorMin = Or(anchorMin, own.anchorMin);
    rect.anchorMax = Or(anchorMax, own.anchorMax);
    rect.pivot = Or(pivot, own.pivot);
    rect.anchoredPosition = Or(anchoredPosition, own.anchoredPosition);
    rect.sizeDelta = Or(sizeDelta, own.sizeDelta);
  } else {
    rect.anchorMin = own.anchorMin;
    rect.anchorMax = own.anchorMax;
    rect.pivot = own.pivot;
    rect.anchoredPosition = own.anchoredPosition;
    rect.sizeDelta = own.sizeDelta;
  }
  rect.ApplyAnchors();
}

}  // namespace engine
