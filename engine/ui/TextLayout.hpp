// Line breaking and placing of interface text (UTF-8): explicit line breaks, word wrapping at
// spaces within a width, and words longer than the width broken between characters (never
// inside a character's bytes).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Vector.hpp"
#include "engine/ui/ScreenRect.hpp"

namespace engine {

class TextMeasure;

enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextLine {
  std::string text;
  float width = 0;
};

struct PlacedLine {
  std::string text;
  Vec2 topLeft;
};

// Byte length of the UTF-8 sequence starting at `text[at]` (1 for a stray byte).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at);

// Lines of `text` at `pixel_size`; `max_width` <= 0 wraps nothing.
std::vector<TextLine> BreakLines(std::string_view text, float pixel_size, float max_width,
                                 const TextMeasure& measure);

// Lines placed inside `rect` by the alignment; `line_spacing` multiplies the line height.
std::vector<PlacedLine> PlaceLines(const std::vector<TextLine>& lines, const ScreenRect& rect,
                                   float pixel_size, TextAlignment alignment, float line_spacing,
                                   const TextMeasure& measure);

}  // namespace engine
