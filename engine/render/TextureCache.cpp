/*
 * Keeps device copies of textures, keyed by the texture's address and checked against its lifetime
 * at each lookup. Find tries the atlas for small pictures and falls back to Get, which makes a
 * separate texture; both look through Current first, so a stale copy is dropped before a new one
 * is made. The atlas is not owned and must outlive the cache, whose destructor gives regions back
 * to it.
 */
#include "engine/render/TextureCache.hpp"

#include <SDL.h>

#include "engine/render/Texture.hpp"

namespace engine {

namespace {

// Compares the owners, not the pointers, so it works on expired handles too.
bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

TextureCache::~TextureCache() {
  for (auto& [texture, entry] : entries_) Drop(entry);
}

// Leaves the map entry in place; the caller erases it. For a region, `device` is the shared page,
// and destroying that would take the other pictures with it.
void TextureCache::Drop(Entry& entry) {
  if (entry.region) {
    atlas_->Release(*entry.region);
  } else {
    SDL_DestroyTexture(entry.device);
  }
}

TextureCache::Entry* TextureCache::Current(const Texture& texture) {
  auto it = entries_.find(&texture);
  if (it == entries_.end()) return nullptr;
  // A texture made at the address of a freed one must not reuse the old copy.
  if (!it->second.life.expired() && SameOwner(it->second.life, texture.lifetime())) {
    return &it->second;
  }
  Drop(it->second);
  entries_.erase(it);
  return nullptr;
}

SDL_Texture* TextureCache::Get(const Texture& texture) {
  if (Entry* entry = Current(texture)) return entry->device;
  SDL_Texture* copy = SDL_CreateTextureFromSurface(device_, texture.surface());
  if (copy == nullptr) return nullptr;
  bytes_uploaded_ += static_cast<std::uint64_t>(texture.surface()->pitch) * texture.height();
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy, SDL_ScaleModeLinear);
  entries_[&texture] = Entry{texture.lifetime(), copy, std::nullopt};
  return copy;
}

TextureCache::Placed TextureCache::Find(const Texture& texture) {
  Entry* entry = Current(texture);
  if (entry == nullptr && atlas_ != nullptr && texture.width() <= kLargestInAtlas &&
      texture.height() <= kLargestInAtlas) {
    if (std::optional<TextureAtlas::Region> region = atlas_->Put(*texture.surface())) {
      bytes_uploaded_ += region->bytes;
      entry = &(entries_[&texture] = Entry{texture.lifetime(), region->texture, region});
    }
  }
  // Also reached when the atlas had no room; Get then caches a separate texture, so the next Find
  // returns it without asking the atlas again.
  if (entry == nullptr) {
    SDL_Texture* own = Get(texture);
    return {own, 0, 0, texture.width(), texture.height()};
  }
  if (entry->region) {
    const int side = atlas_->pageSide();
    return {entry->device, entry->region->rect.x, entry->region->rect.y, side, side};
  }
  return {entry->device, 0, 0, texture.width(), texture.height()};
}

void TextureCache::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.life.expired()) {
      Drop(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
