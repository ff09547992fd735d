// A bar that shows a value between a minimum and a maximum: the value is kept inside the
// range, and the fill element's right anchor follows the value's fraction (the fill stretches
// from the left of its parent to that fraction of its width).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {

class Slider : public ComponentOf<Slider> {
 public:
  static constexpr const char* kTypeName = "Slider";

  Ref<RectTransform> fillRect;

  float value() const { return value_; }
  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  // Clamped to [minValue, maxValue].
  void SetValue(float value);
  // The value is clamped into the new range; a maximum below the minimum moves the minimum too.
  void SetMaxValue(float max);
  void SetMinValue(float min);
  // (value − min) / (max − min); 0 for an empty range.
  float normalizedValue() const;

  void OnCreate() override;

  template <class V>
  void Fields(V& v) {
    v("minValue", min_);
    v("maxValue", max_);
    v("value", value_);
    v("fillRect", fillRect);
  }

 private:
  void Clamp();
  void UpdateFill();

  float min_ = 0;
  float max_ = 1;
  float value_ = 0;
};

}  // namespace engine
