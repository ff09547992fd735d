/*
 * Makes sprites that cover a whole texture and names the texture behind a sprite; without a
 * texture both give something empty.
 */
#include "engine/render/Sprite.hpp"

#include "engine/render/Texture.hpp"

namespace engine {

std::shared_ptr<Sprite> Sprite::WholeTexture(std::shared_ptr<Texture> texture,
                                             float pixels_per_unit, Vec2 pivot) {
  if (texture == nullptr) return std::make_shared<Sprite>();
  const PixelRect rect{0, 0, texture->width(), texture->height()};
  // Read out first, because the call below moves `texture` away and its arguments have no fixed
  // order of evaluation.
  std::string name = texture->name();
  const float scale = texture->scale();
  return std::make_shared<Sprite>(std::move(name), std::move(texture), rect,
                                  pixels_per_unit * scale, pivot);
}

const std::string& Sprite::textureName() const {
  static const std::string kNone;
  return texture_ != nullptr ? texture_->name() : kNone;
}

}  // namespace engine
