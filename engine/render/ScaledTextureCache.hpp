// For a software device: copies of textures already scaled (and mirrored and tinted) as they
// are drawn, so a frame's blits copy and blend pixels instead of scaling and multiplying them
// again. A copy not drawn in a frame is dropped at its end: when the zoom or the window
// changes, the next frame makes copies at the new size. (A graphics device scales, mirrors and
// tints as it draws, and needs none of this.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "engine/render/Sprite.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class ScaledTextureCache {
 public:
  explicit ScaledTextureCache(SDL_Renderer& device) : device_(&device) {}
  ~ScaledTextureCache();
  ScaledTextureCache(const ScaledTextureCache&) = delete;
  ScaledTextureCache& operator=(const ScaledTextureCache&) = delete;

  // `source` of `texture` scaled to `width` × `height` pixels, as SDL's linear scaling makes
  // it, mirrored as asked and its colours multiplied by `tint` (0xRRGGBB; white keeps them);
  // none when the device refuses it.
  SDL_Texture* Get(const Texture& texture, PixelRect source, int width, int height, bool flip_x,
                   bool flip_y, std::uint32_t tint = 0xFFFFFF);
  // Ends a frame: the copies it did not draw are dropped.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }
  // Copies made since the cache was created (each one is a scaling of its picture).
  std::size_t made() const { return made_; }
  // Bytes of pixels handed to the device for the copies so far.
  std::uint64_t bytesUploaded() const { return bytes_uploaded_; }

 private:
  struct Key {
    const Texture* texture;
    PixelRect source;
    int width;
    int height;
    bool flip_x;
    bool flip_y;
    std::uint32_t tint;
    bool operator==(const Key& o) const {
      return texture == o.texture && source.x == o.source.x && source.y == o.source.y &&
             source.w == o.source.w && source.h == o.source.h && width == o.width &&
             height == o.height && flip_x == o.flip_x && flip_y == o.flip_y && tint == o.tint;
    }
  };
  struct KeyHash {
    std::size_t operator()(const Key& k) const;
  };
  struct Entry {
    std::weak_ptr<const void> life;
    SDL_Texture* device = nullptr;
    std::uint64_t drawn = 0;  // the frame that last drew it
  };

  SDL_Renderer* device_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::uint64_t frame_ = 0;
  std::size_t made_ = 0;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
