// A picture loaded from a PNG or SVG file (or made in code), kept as 32-bit ARGB pixels.
// The renderer uploads it to its drawing device on first use; a texture does not need a
// renderer to exist.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>

#include "engine/render/Sprite.hpp"
#include "engine/render/Status.hpp"

struct SDL_Surface;

namespace engine {

class Texture;

struct TextureResult {
  std::shared_ptr<Texture> texture;  // none when loading failed
  Status status;
  explicit operator bool() const { return texture != nullptr; }
};

class Texture {
 public:
  // The longest side a loaded picture may have, in texture pixels: what phones' graphics
  // devices take, and far below the sizes at which the rasteriser's pixel offsets overflow.
  static constexpr int kMaxSide = 8192;

  // Takes ownership of `surface`, converted to ARGB8888. `scale` is how many texture pixels
  // stand for one pixel of the source picture (an SVG rasterised at scale 2 has scale 2).
  Texture(std::string name, SDL_Surface* surface, float scale = 1.0f);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  // Loads a PNG (any format SDL_image reads) or an SVG. An SVG is rasterised at `svg_scale`
  // times its own size, so sprites drawn larger than the document size stay sharp; one that
  // gives no size, or would pass kMaxSide at that scale, is refused before it is rasterised.
  static TextureResult Load(const std::string& path, float svg_scale = 1.0f);
  // A texture of one colour, for tests and plain shapes.
  static std::shared_ptr<Texture> Solid(std::string name, int width, int height,
                                        std::uint32_t argb);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  int width() const;
  int height() const;
  float scale() const { return scale_; }
  SDL_Surface* surface() const { return surface_.get(); }
  // Pixel as 0xAARRGGBB; 0 outside the picture.
  std::uint32_t PixelAt(int x, int y) const;
  // Where `source` (texture pixels) is fully opaque, as two rectangles: the widest band of it
  // (cut evenly from its top and bottom) and the tallest (cut evenly from its left and right)
  // whose pixels all are, so a panel's rounded corners cost each only a corner's height or
  // width. Empty rectangles when there are none. Worked out once per rectangle: a texture's
  // pixels do not change once it is drawn.
  struct OpaqueBands {
    PixelRect wide;
    PixelRect tall;
  };
  OpaqueBands OpaqueIn(PixelRect source) const;

  // A token that lives exactly as long as the texture: the renderer's device copies watch it.
  std::weak_ptr<const void> lifetime() const { return life_; }

 private:
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  std::string name_;
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
  float scale_ = 1.0f;
  mutable std::map<std::tuple<int, int, int, int>, OpaqueBands> opaque_;
  std::shared_ptr<const void> life_ = std::make_shared<int>(0);
};

}  // namespace engine
