// Draws a sprite at its object's position: tint colour, sorting order, switched on or off
// (the component's own switch).
#pragma once

#include <cstdint>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  static constexpr const char* kTypeName = "SpriteRenderer";

  // The picture; none draws nothing. A catalogue sprite, or one the caller keeps alive.
  const Sprite* sprite() const { return sprite_.get(); }
  void SetSprite(const Sprite* sprite) {
    // Given again, it may be another sprite made where a freed one was: it is drawn anew.
    if (sprite_.get() == sprite) return ReportLookChanged();
    sprite_ = sprite;
    ReportChanged();  // the drawing files sprites by where they may draw
  }
  // Multiplies the sprite's colours; white is the untinted look.
  Color color() const { return color_; }
  void SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    ReportLookChanged();
  }
  std::int32_t sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(std::int32_t order) {
    if (order == sorting_order_) return;
    sorting_order_ = order;
    ReportLookChanged();
  }
  bool flipX() const { return flip_x_; }
  void SetFlipX(bool flip) {
    if (flip == flip_x_) return;
    flip_x_ = flip;
    ReportLookChanged();
  }
  // How the picture is stretched about its pivot as it is drawn: for short animations (a
  // squash), never the object's own scale, so what the game reads of the object stays put.
  Vec2 drawScale() const { return draw_scale_; }
  void SetDrawScale(Vec2 scale) {
    if (draw_scale_ == scale) return;
    draw_scale_ = scale;
    ReportChanged();  // it may draw over other cells of the plot
  }

  template <class V>
  void Fields(V& v) {
    v("sprite", sprite_);
    v("color", color_);
    v("sortingOrder", sorting_order_);
    v("flipX", flip_x_);
  }

 private:
  AssetRef<const Sprite> sprite_;
  Color color_ = Color::White();
  std::int32_t sorting_order_ = 0;
  bool flip_x_ = false;
  Vec2 draw_scale_{1, 1};
};

}  // namespace engine
