// Base of the interface widgets that draw (Image, Text): a colour, a raycast-target switch and
// the rectangle of the object's RectTransform.
#pragma once

#include "engine/render/ScreenRect.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class UiPainter;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Hit by the pointer (the event system reports it and it hides what lies behind).
  bool raycastTarget = true;

  // The object's RectTransform rectangle; an object without one has an empty rectangle at its
  // position.
  ScreenRect rect() const;

  // Draws the widget over `rect` with its colours multiplied by `color` (the widget's colour
  // with the button tint and the fade opacity already applied).
  virtual void Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
                    const ScreenRect& clip) const = 0;
  // Draws the widget with a drop shadow: in `shade` over `rect` moved by `offset` pixels, then
  // itself over `rect` in `color`. A text draws both as one (see TextStyle).
  virtual void DrawShadowed(UiPainter& painter, const ScreenRect& rect, Color color, Color shade,
                            Vec2 offset, float canvas_scale, const ScreenRect& clip) const;

  template <class V>
  void Fields(V& v) {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }
};

inline Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

}  // namespace engine
