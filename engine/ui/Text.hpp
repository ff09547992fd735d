// An interface text: UTF-8 (Russian included), colour, font size in reference pixels,
// alignment inside the element's rectangle, explicit line breaks ("\n") and word wrapping at
// the rectangle's width.
#pragma once

#include <string>

#include "engine/ui/Graphic.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

class Text : public ComponentOf<Text, Graphic> {
 public:
  static constexpr const char* kTypeName = "Text";

  std::string text;
  float fontSize = 24;
  TextAlignment alignment = TextAlignment::UpperLeft;
  bool wrap = true;
  float lineSpacing = 1.0f;

  void Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
            const ScreenRect& clip) const override;
  // The lines as they would be drawn over `rect`.
  std::vector<PlacedLine> Layout(const TextMeasure& measure, const ScreenRect& rect,
                                 float canvas_scale) const;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("text", text);
    v("fontSize", fontSize);
    v("alignment", alignment);
    v("wrap", wrap);
    v("lineSpacing", lineSpacing);
  }

 private:
  float PixelSize(float canvas_scale) const;
};

}  // namespace engine
