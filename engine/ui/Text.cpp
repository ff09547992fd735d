/*
 * StyleFor turns the fields into a style in screen pixels, and both draw calls pass it to the
 * painter in a single DrawText, skipping empty text and fully transparent colours.
 */
#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/scene/Transform.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

TextStyle Text::StyleFor(float canvas_scale, Color color) const {
  TextStyle style;
  // The object's scale (a window opening from nothing) shrinks the letters with the rectangle.
  style.size = static_cast<int>(
      std::lround(fontSize * canvas_scale * std::fabs(transform().lossyScale().y)));
  style.color = color;
  // Alignments count row by row, three to a row: MiddleRight is 5, so 5 % 3 gives column 2 and 5 /
  // 3 gives row 1. Reordering TextAlignment would break this.
  const int a = static_cast<int>(alignment);
  style.horizontal = static_cast<HorizontalAlign>(a % 3);
  style.vertical = static_cast<VerticalAlign>(a / 3);
  style.wrap = wrap;
  style.lineSpacing = lineSpacing;
  return style;
}

void Text::Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
                const ScreenRect& clip) const {
  if (text.empty() || color.a <= 0) return;
  const TextStyle style = StyleFor(canvas_scale, color);
  // A size of 24 at a total scale of 0.02 is 0.48 and rounds to 0, so nothing is drawn.
  if (style.size <= 0) return;
  painter.DrawText(text, rect, style, clip);
}

void Text::DrawShadowed(UiPainter& painter, const ScreenRect& rect, Color color, Color shade,
                        Vec2 offset, float canvas_scale, const ScreenRect& clip) const {
  if (text.empty() || color.a <= 0) return;
  TextStyle style = StyleFor(canvas_scale, color);
  if (style.size <= 0) return;
  // A transparent shade leaves the style's shadow fields at their defaults.
  if (shade.a > 0) {
    style.shadowColor = shade;
    style.shadowOffset = offset;
  }
  painter.DrawText(text, rect, style, clip);
}

}  // namespace engine
