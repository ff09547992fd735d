// What the interface asks of the drawing backend: pictures and texts in screen pixels, each
// clipped to a rectangle. The game lists them (UiDrawList) for the render module's Painter;
// tests record the calls.
#pragma once

#include <string_view>

#include "engine/render/ScreenRect.hpp"
#include "engine/render/TextStyle.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Sprite;

class UiPainter {
 public:
  virtual ~UiPainter() = default;
  // A sprite stretched over `rect`, its colours multiplied by `color`; no sprite: a plain
  // rectangle of `color`.
  virtual void DrawImage(const Sprite* sprite, const ScreenRect& rect, Color color,
                         const ScreenRect& clip) = 0;
  // UTF-8 text laid out in `box` (alignment, wrapping, "\n" line breaks).
  virtual void DrawText(std::string_view utf8, const ScreenRect& box, const TextStyle& style,
                        const ScreenRect& clip) = 0;
};

}  // namespace engine
