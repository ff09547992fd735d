// A picture to draw: a texture and the part of it the sprite covers, with its size in plot units.
#pragma once

#include <memory>
#include <string>

#include "engine/scene/Vector.hpp"

namespace engine {

class Texture;

struct PixelRect {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class Sprite {
 public:
  Sprite() = default;
  Sprite(std::string name, std::shared_ptr<Texture> texture, PixelRect rect,
         float pixels_per_unit = 100.0f, Vec2 pivot = {0.5f, 0.5f})
      : name_(std::move(name)),
        texture_(std::move(texture)),
        rect_(rect),
        pixels_per_unit_(pixels_per_unit),
        pivot_(pivot) {}
  virtual ~Sprite() = default;

  // A sprite over the whole of `texture`. `pixels_per_unit` counts pixels of the source
  // picture (an SVG rasterised larger keeps its size on the plot).
  static std::shared_ptr<Sprite> WholeTexture(std::shared_ptr<Texture> texture,
                                              float pixels_per_unit = 100.0f,
                                              Vec2 pivot = {0.5f, 0.5f});

  const std::string& name() const { return name_; }
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  PixelRect rect() const { return rect_; }
  float pixelsPerUnit() const { return pixels_per_unit_; }
  // Where the sprite's position sits inside it: (0, 0) bottom left, (1, 1) top right.
  Vec2 pivot() const { return pivot_; }
  // Size in plot units.
  // Name of the texture behind the sprite; empty when it has none.
  const std::string& textureName() const;
  Vec2 size() const {
    return {static_cast<float>(rect_.w) / pixels_per_unit_,
            static_cast<float>(rect_.h) / pixels_per_unit_};
  }

 private:
  std::string name_;
  std::shared_ptr<Texture> texture_;
  PixelRect rect_;
  float pixels_per_unit_ = 100.0f;
  Vec2 pivot_{0.5f, 0.5f};
};

}  // namespace engine
