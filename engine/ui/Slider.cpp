/*
 * The setters and OnCreate end in Clamp, which limits the value and then moves the fill's right
 * anchor.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>

namespace engine {

void Slider::SetValue(float value) {
  value_ = value;
  Clamp();
}

void Slider::SetMaxValue(float max) {
  max_ = max;
  min_ = std::min(min_, max_);
  Clamp();
}

void Slider::SetMinValue(float min) {
  min_ = min;
  max_ = std::max(min_, max_);
  Clamp();
}

float Slider::normalizedValue() const {
  return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

// Fields writes the range directly, so a minimum above the maximum is lowered here before the
// value is clamped.
void Slider::OnCreate() {
  min_ = std::min(min_, max_);
  Clamp();
}

void Slider::Clamp() {
  // A value that is not a number counts as the minimum.
  value_ = value_ > min_ ? std::min(value_, max_) : min_;
  UpdateFill();
}

void Slider::UpdateFill() {
  // With anchorMin.x at 0.5 and a fraction of 0.4, the right anchor lands at 0.7.
  if (RectTransform* fill = fillRect.get())
    fill->anchorMax.x = fill->anchorMin.x + normalizedValue() * (1.0f - fill->anchorMin.x);
}

}  // namespace engine
