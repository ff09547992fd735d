// Textures and sprites as assets of the resource catalogue, and the loaders that put them
// there. Every ".svg" and ".png" file of the manifest gives a texture and a sprite over the whole
// of it, both named after the file's stem (100 source pixels per plot unit, pivot at the centre).
// A "sprite" entry of an asset file makes another sprite over a texture listed before it:
//
//   {"kind": "sprite", "name": "bed_front", "texture": "bed",
//    "rect": [0, 0, 200, 80], "pixelsPerUnit": 100, "pivot": [0.5, 0]}
//
// ("rect" in source pixels, top left origin, all of the texture when left out; "pixelsPerUnit"
// and "pivot" as for the file's own sprite when left out).
#pragma once

#include <memory>
#include <string>

#include "engine/assets/Asset.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

class ContentTypes;

// SVG files are rasterised at this many times their size, so that sprites stay sharp when the
// camera shows them larger than one document pixel per screen pixel.
constexpr float kSvgRasterScale = 2.0f;
constexpr float kDefaultPixelsPerUnit = 100.0f;

class TextureAsset final : public Asset {
 public:
  explicit TextureAsset(std::shared_ptr<Texture> texture)
      : Asset(AssetKind::Texture), texture_(std::move(texture)) {
    SetName(texture_->name());
  }
  const std::shared_ptr<Texture>& texture() const { return texture_; }

 private:
  std::shared_ptr<Texture> texture_;
};

// A sprite the catalogue owns; found by lookups and asset fields of type Sprite.
class SpriteAsset final : public Asset, public Sprite {
 public:
  explicit SpriteAsset(const Sprite& sprite) : Asset(AssetKind::Sprite), Sprite(sprite) {
    SetName(sprite.name());
  }
  using Asset::name;
};

// Registers the texture and sprite loaders and the drawing components (SpriteRenderer, Camera).
void RegisterDrawingContent(ContentTypes& types, float svg_scale = kSvgRasterScale);

}  // namespace engine
