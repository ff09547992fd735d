// What the interface needs from the drawing backend: pictures and single lines of text in
// screen pixels, clipped to a rectangle, and text measuring for line breaking.
#pragma once

#include <string_view>

#include "engine/scene/Vector.hpp"
#include "engine/ui/ScreenRect.hpp"

namespace engine {

class Sprite;

class TextMeasure {
 public:
  virtual ~TextMeasure() = default;
  // Width in pixels of one line of UTF-8 text at a font size in pixels.
  virtual float TextWidth(std::string_view utf8, float pixel_size) const = 0;
  // Distance between the tops of two lines at that size.
  virtual float LineHeight(float pixel_size) const = 0;
};

class UiPainter : public TextMeasure {
 public:
  // A sprite stretched over `rect`, its colours multiplied by `color`; no sprite: a plain
  // rectangle of `color`.
  virtual void DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                         const ScreenRect& clip) = 0;
  // One line of UTF-8 text with its top left corner at `top_left`.
  virtual void DrawText(std::string_view utf8, Vec2 top_left, float pixel_size, Color color,
                        const ScreenRect& clip) = 0;
};

}  // namespace engine
