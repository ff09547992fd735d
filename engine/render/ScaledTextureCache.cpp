#include "engine/render/ScaledTextureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/render/Texture.hpp"

namespace engine {

namespace {

bool SameOwner(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

void Mirror(SDL_Surface& surface, bool flip_x, bool flip_y) {
  auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
  const int pitch = surface.pitch;
  if (flip_x) {
    for (int y = 0; y < surface.h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
      std::reverse(row, row + surface.w);
    }
  }
  if (flip_y) {
    for (int y = 0; y < surface.h / 2; ++y) {
      std::swap_ranges(pixels + y * pitch, pixels + y * pitch + surface.w * 4,
                       pixels + (surface.h - 1 - y) * pitch);
    }
  }
}

}  // namespace

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.width, k.height,
                (k.flip_x ? 1 : 0) | (k.flip_y ? 2 : 0)}) {
    h = h * 1000003u ^ std::hash<int>()(v);
  }
  return h;
}

ScaledTextureCache::~ScaledTextureCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.device);
}

SDL_Texture* ScaledTextureCache::Get(const Texture& texture, PixelRect source, int width,
                                     int height, bool flip_x, bool flip_y) {
  const Key key{&texture, source, width, height, flip_x, flip_y};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // A texture made at the address of a freed one must not reuse the old copy.
    if (!it->second.life.expired() && SameOwner(it->second.life, texture.lifetime())) {
      it->second.drawn = frame_;
      return it->second.device;
    }
    SDL_DestroyTexture(it->second.device);
    entries_.erase(it);
  }
  SDL_Surface* picture = texture.surface();
  if (picture == nullptr || width <= 0 || height <= 0) return nullptr;
  SDL_Surface* scaled =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (scaled == nullptr) return nullptr;
  // The same linear filter SDL applies when it scales a blit itself.
  const SDL_Rect from{source.x, source.y, source.w, source.h};
  SDL_Texture* copy = nullptr;
  if (SDL_SoftStretchLinear(picture, &from, scaled, nullptr) == 0) {
    Mirror(*scaled, flip_x, flip_y);
    copy = SDL_CreateTextureFromSurface(device_, scaled);
  }
  SDL_FreeSurface(scaled);
  if (copy == nullptr) return nullptr;
  SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
  entries_[key] = Entry{texture.lifetime(), copy, frame_};
  ++made_;
  return copy;
}

void ScaledTextureCache::EndFrame() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.drawn != frame_) {
      SDL_DestroyTexture(it->second.device);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
