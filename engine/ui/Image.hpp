// An interface picture: a sprite stretched over the element's rectangle (or a plain coloured
// rectangle when it has no sprite), tinted by its colour.
#pragma once

#include "engine/ui/Graphic.hpp"

namespace engine {

class Sprite;

class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";

  const Sprite* sprite() const { return sprite_; }
  void SetSprite(const Sprite* sprite) { sprite_ = sprite; }

  void Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
            const ScreenRect& clip) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
  }

 private:
  const Sprite* sprite_ = nullptr;  // a catalogue asset, not owned
};

}  // namespace engine
