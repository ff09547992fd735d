// Device copies of textures already scaled (and mirrored) to the size they are drawn at, so a
// frame's blits copy pixels instead of scaling them. A copy not drawn in a frame is dropped at
// its end: when the zoom or the window changes, the next frame makes copies at the new size.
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
  // it, and mirrored as asked; none when the device refuses it.
  SDL_Texture* Get(const Texture& texture, PixelRect source, int width, int height, bool flip_x,
                   bool flip_y);
  // Ends a frame: the copies it did not draw are dropped.
  void EndFrame();
  std::size_t size() const { return entries_.size(); }
  // Copies made since the cache was created (each one is a scaling of its picture).
  std::size_t made() const { return made_; }

 private:
  struct Key {
    const Texture* texture;
    PixelRect source;
    int width;
    int height;
    bool flip_x;
    bool flip_y;
    bool operator==(const Key& o) const {
      return texture == o.texture && source.x == o.source.x && source.y == o.source.y &&
             source.w == o.source.w && source.h == o.source.h && width == o.width &&
             height == o.height && flip_x == o.flip_x && flip_y == o.flip_y;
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
};

}  // namespace engine
