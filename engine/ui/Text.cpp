#include "engine/ui/Text.hpp"

#include <cmath>

#include "engine/scene/Transform.hpp"
#include "engine/ui/UiPainter.hpp"

namespace engine {

float Text::PixelSize(float canvas_scale) const {
  // The object's scale (a window opening from nothing) shrinks the letters with the rectangle.
  return fontSize * canvas_scale * std::fabs(transform().lossyScale().y);
}

std::vector<PlacedLine> Text::Layout(const TextMeasure& measure, const ScreenRect& rect,
                                     float canvas_scale) const {
  const float size = PixelSize(canvas_scale);
  if (size <= 0) return {};
  const std::vector<TextLine> lines = BreakLines(text, size, wrap ? rect.w : 0.0f, measure);
  return PlaceLines(lines, rect, size, alignment, lineSpacing, measure);
}

void Text::Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
                const ScreenRect& clip) const {
  if (text.empty() || color.a <= 0) return;
  const float size = PixelSize(canvas_scale);
  for (const PlacedLine& line : Layout(painter, rect, canvas_scale)) {
    if (!line.text.empty()) painter.DrawText(line.text, line.topLeft, size, color, clip);
  }
}

}  // namespace engine
