// How a text is laid out in its rectangle: pixel size, colour, alignment, wrapping.
#pragma once

#include "engine/scene/Vector.hpp"

namespace engine {

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

struct TextStyle {
  int size = 24;  // font size in screen pixels
  Color color = Color::White();
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  // Break lines that are wider than the rectangle at spaces (a word wider than the whole
  // rectangle is broken between letters). "\n" always starts a new line.
  bool wrap = true;
  float lineSpacing = 1.0f;  // multiple of the font's line height
  // A drop shadow beneath the letters: its colour (alpha 0: none) and how far it lies from
  // them, in pixels right and down.
  Color shadowColor{0, 0, 0, 0};
  Vec2 shadowOffset{};
};

}  // namespace engine
