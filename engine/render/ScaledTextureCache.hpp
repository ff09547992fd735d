// For a software device: copies of textures already scaled (and mirrored and tinted) as they
// are drawn, so a frame's blits copy and blend pixels instead of scaling and multiplying them
// again. A copy no frame draws is kept for `kKeepFrames` frames while the copies left undrawn
// come to no more than `kSpareBytes` (the most lately drawn kept first), then dropped: a picture
// that grows and shrinks through a few sizes (a reward popping up) finds each size made, and
// after a zoom or a window change the copies at the old sizes soon go. (A graphics device
// scales, mirrors and tints as it draws, and needs none of this.) A copy keeps only its ink (the
// box of pixels that are not wholly transparent), so a blit of it covers no transparent margin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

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

  struct Copy {
    // None when the device refuses it or nothing of it shows.
    SDL_Texture* texture = nullptr;
    // Where the texture lies in the scaled picture, and its size.
    PixelRect ink;
  };
  // `source` of `texture` scaled to `width` × `height` pixels, as SDL's linear scaling makes
  // it, mirrored as asked and its colours multiplied by `tint` (0xRRGGBB; white keeps them).
  Copy Get(const Texture& texture, PixelRect source, int width, int height, bool flip_x,
           bool flip_y, std::uint32_t tint = 0xFFFFFF);
  // Ends a frame: the copies undrawn too long, or beyond the spare bytes, are dropped.
  void EndFrame();

  static constexpr std::uint64_t kKeepFrames = 60;
  static constexpr std::size_t kSpareBytes = 4u << 20;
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
    PixelRect ink;
    std::uint64_t drawn = 0;  // the frame that last drew it
    std::size_t bytes = 0;
  };

  SDL_Renderer* device_;
  std::unordered_map<Key, Entry, KeyHash> entries_;
  std::vector<std::unordered_map<Key, Entry, KeyHash>::iterator> undrawn_;
  std::uint64_t frame_ = 0;
  std::size_t made_ = 0;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
