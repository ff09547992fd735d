// An interface text: UTF-8 (Russian included), colour, font size in reference pixels,
// alignment inside the element's rectangle, explicit line breaks ("\n") and word wrapping at
// the rectangle's width (laid out by the render module's text drawing).
#pragma once

#include <string>

#include "engine/render/TextStyle.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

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

class Text : public ComponentOf<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";

  std::string text;
  float fontSize = 24;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  // How the text is drawn on a canvas of that scale, in that colour.
  TextStyle StyleFor(float canvas_scale, Color color) const;
  void Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
            const ScreenRect& clip) const override;
  // The letters and their shadow in one text drawing, so the painter can make them one picture.
  void DrawShadowed(UiPainter& painter, const ScreenRect& rect, Color color, Color shade,
                    Vec2 offset, float canvas_scale, const ScreenRect& clip) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::TextAlignment> {
  static constexpr engine::EnumName kNames[] = {
      {"UpperLeft", 0},  {"UpperCenter", 1},  {"UpperRight", 2},
      {"MiddleLeft", 3}, {"MiddleCenter", 4}, {"MiddleRight", 5},
      {"LowerLeft", 6},  {"LowerCenter", 7},  {"LowerRight", 8}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
