#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include "engine/render/Texture.hpp"

namespace engine {

namespace {

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [texture, entry] : entries_) SDL_DestroyTexture(entry.device);
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
  auto it = entries_.find(&texture);
  if (it != entries_.end()) {
    // A texture made at the address of a freed one must not reuse the old copy.
    if (!it->second.life.expired() && SameOwner(it->second.life, texture.lifetime())) {
      return it->second.device;
    }
    SDL_DestroyTexture(it->second.device);
    entries_.erase(it);
  }
  SDL_Texture* copy = SDL_CreateTextureFromSurface(device_, texture.surface());
  if (copy == nullptr) return nullptr;
  bytes_uploaded_ += static_cast<std::uint64_t>(texture.surface()->pitch) * texture.height();
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  entries_[&texture] = Entry{texture.lifetime(), copy};
  return copy;
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.life.expired()) {
      SDL_DestroyTexture(it->second.device);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
