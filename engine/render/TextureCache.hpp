// The drawing device's copies of textures, made on first use and dropped once their texture
// is gone (or when the cache, with its device, goes).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;

class TextureCache {
 public:
  explicit TextureCache(SDL_Renderer& device) : device_(&device) {}
  ~TextureCache();
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;

  // The device copy of `texture`; none when the device refuses it.
  SDL_Texture* Get(const Texture& texture);
  // Drops the copies of textures that no longer exist.
  void Prune();
  std::size_t size() const { return entries_.size(); }
  // Bytes of pixels handed to the device for the copies so far.
  std::uint64_t bytesUploaded() const { return bytes_uploaded_; }

 private:
  struct Entry {
    std::weak_ptr<const void> life;
    SDL_Texture* device = nullptr;
  };
  SDL_Renderer* device_;
  std::unordered_map<const Texture*, Entry> entries_;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
