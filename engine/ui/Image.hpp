// An interface picture: a sprite stretched over the element's rectangle (or a plain coloured
// rectangle when it has no sprite), tinted by its colour.
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"

namespace engine {

class Image : public ComponentOf<Image, Graphic> {
 public:
  static constexpr const char* kTypeName = "Image";

  const Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(const Sprite* sprite) { sprite_ = AssetRef<const Sprite>(sprite); }

  void Draw(UiPainter& painter, const ScreenRect& rect, Color color, float canvas_scale,
            const ScreenRect& clip) const override;

  template <class V>
  void Fields(V& v) {
    Graphic::Fields(v);
    v("sprite", sprite_);
  }

 private:
  AssetRef<const Sprite> sprite_;  // a catalogue asset, not owned
};

}  // namespace engine
