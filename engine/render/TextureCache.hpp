// The drawing device's copies of textures, made on first use and dropped once their texture
// is gone (or when the cache, with its device, goes). Given an atlas (a graphics device),
// small textures are copied onto its pages, so the pictures drawn one after another mostly
// share a texture.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

#include "engine/render/TextureAtlas.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer& device, TextureAtlas* atlas = nullptr)
      : device_(&device), atlas_(atlas) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The device copy of `texture` in a texture of its own (what a software device draws from);
  // none when the device refuses it. A graphics device asks Find.
  SDL_Texture* Get(const Texture& texture);
  // Where the device keeps `texture`: a texture of its own, or a place on an atlas page (its
  // pixels start at `x`, `y` of a `width` × `height` texture). No texture: the device refused it.
  struct Placed {
    SDL_Texture* texture = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
  };
  Placed Find(const Texture& texture);
  // The longest side of a texture put on an atlas page.
  static constexpr int kLargestInAtlas = 512;
  // Drops the copies of textures that no longer exist.
  void Prune();
  std::size_t size() const { return entries_.size(); }
  // Bytes of pixels handed to the device for the copies so far.
  std::uint64_t bytesUploaded() const { return bytes_uploaded_; }

 private:
  struct Entry {
    std::weak_ptr<const void> life;
    SDL_Texture* device = nullptr;
    std::optional<TextureAtlas::Region> region;  // none: a texture of its own
  };
  Entry* Current(const Texture& texture);
  void Drop(Entry& entry);

  SDL_Renderer* device_;
  TextureAtlas* atlas_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
