/*
 * Turns part of a picture into a device texture that can be drawn as it is, and keeps it for later
 * frames. Get returns a stored copy or makes one: it resamples into a temporary 32-bit surface,
 * mirrors and tints that, then uploads the ink. Get stamps the entry with the current frame
 * number, and EndFrame picks what to drop by those stamps, so EndFrame belongs after the frame's
 * last Get. The cache owns the textures it returns.
 */
#include "engine/render/ScaledTextureCache.hpp"

#include <SDL.h>

#include <algorithm>
#include <functional>

#include "engine/render/InkPixels.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {

// Compares the control blocks behind the pointers, which tells two objects apart even when they
// had the same address.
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
      // Only a row's pixels are swapped, not its padding. With 5 rows, 0 and 4 then 1 and 3 change
      // places and the middle one stays.
      std::swap_ranges(pixels + y * pitch, pixels + y * pitch + surface.w * 4,
                       pixels + (surface.h - 1 - y) * pitch);
    }
  }
}

// `from` of `picture` into the whole of `into`: copied when the sizes match, else scaled by
// the same linear filter SDL applies when it scales a blit itself.
bool Resample(SDL_Surface& picture, const SDL_Rect& from, SDL_Surface& into) {
  if (from.w != into.w || from.h != into.h) {
    return SDL_SoftStretchLinear(&picture, &from, &into, nullptr) == 0;
  }
  // The copy below reads raw memory, so a source reaching outside the picture is refused here.
  // Both surfaces must hold 4-byte pixels in the same layout, since nothing is converted.
  if (from.x < 0 || from.y < 0 || from.x + from.w > picture.w || from.y + from.h > picture.h) {
    return false;
  }
  for (int y = 0; y < from.h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(picture.pixels) +
                      (from.y + y) * picture.pitch + from.x * 4;
    std::copy(row, row + from.w * 4, static_cast<std::uint8_t*>(into.pixels) + y * into.pitch);
  }
  return true;
}

// The colour multiplication SDL's blitter applies for a colour modulation, done once.
void Multiply(SDL_Surface& surface, std::uint32_t tint) {
  const std::uint32_t r = (tint >> 16) & 0xFF;
  const std::uint32_t g = (tint >> 8) & 0xFF;
  const std::uint32_t b = tint & 0xFF;
  auto* pixels = static_cast<std::uint8_t*>(surface.pixels);
  for (int y = 0; y < surface.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * surface.pitch);
    for (int x = 0; x < surface.w; ++x) {
      const std::uint32_t p = row[x];
      // Alpha stays as it was. A channel of 200 under a tint of 128 becomes 200 * 128 / 255 = 100;
      // no result passes 255, so none spills into its neighbour.
      row[x] = (p & 0xFF000000u) | ((((p >> 16) & 0xFF) * r / 255) << 16) |
               ((((p >> 8) & 0xFF) * g / 255) << 8) | ((p & 0xFF) * b / 255);
    }
  }
}

}  // namespace

std::size_t ScaledTextureCache::KeyHash::operator()(const Key& k) const {
  std::size_t h = std::hash<const void*>()(k.texture);
  for (int v : {k.source.x, k.source.y, k.source.w, k.source.h, k.width, k.height,
                (k.flip_x ? 1 : 0) | (k.flip_y ? 2 : 0), static_cast<int>(k.tint)}) {
    h = h * 1000003u ^ std::hash<int>()(v);
  }
  return h;
}

ScaledTextureCache::~ScaledTextureCache() {
  // SDL frees a renderer's textures along with it, so the cache has to go before its renderer.
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.device);
}

ScaledTextureCache::Copy ScaledTextureCache::Get(const Texture& texture, PixelRect source,
                                                 int width, int height, bool flip_x, bool flip_y,
                                                 std::uint32_t tint) {
  // With the top byte gone, 0xFFFFFFFF and 0xFFFFFF share one copy and both count as white below.
  tint &= 0xFFFFFFu;
  const Key key{&texture, source, width, height, flip_x, flip_y, tint};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    // A texture made at the address of a freed one must not reuse the old copy.
    if (!it->second.life.expired() && SameOwner(it->second.life, texture.lifetime())) {
      it->second.drawn = frame_;
      return {it->second.device, it->second.ink};
    }
    SDL_DestroyTexture(it->second.device);
    entries_.erase(it);
  }
  SDL_Surface* picture = texture.surface();
  if (picture == nullptr || width <= 0 || height <= 0) return {};
  SDL_Surface* scaled =
      SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (scaled == nullptr) return {};
  const SDL_Rect from{source.x, source.y, source.w, source.h};
  Copy copy;
  bool made = false;
  if (Resample(*picture, from, *scaled)) {
    Mirror(*scaled, flip_x, flip_y);
    if (tint != 0xFFFFFFu) Multiply(*scaled, tint);
    copy.ink = InkBounds(*scaled);
    copy.texture = InkTexture(*device_, *scaled, copy.ink);
    // A picture with nothing to show is kept too, so it is not scaled again every frame.
    made = copy.texture != nullptr || copy.ink.w <= 0 || copy.ink.h <= 0;
  }
  SDL_FreeSurface(scaled);
  // A failure is not stored, so the next Get for this key tries again.
  if (!made) return {};
  const std::size_t bytes = static_cast<std::size_t>(std::max(0, copy.ink.w)) *
                            static_cast<std::size_t>(std::max(0, copy.ink.h)) * 4;
  bytes_uploaded_ += bytes;
  entries_[key] = Entry{texture.lifetime(), copy.texture, copy.ink, frame_, bytes};
  ++made_;
  return copy;
}

void ScaledTextureCache::EndFrame() {
  undrawn_.clear();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.drawn != frame_) undrawn_.push_back(it);
  }
  // Dropped copies still count towards the sum: sizes of 3, 2 and 1 MiB, latest first, against a
  // limit of 4 keep just the first, as the sum is 5 at the second and 6 at the third.
  std::sort(undrawn_.begin(), undrawn_.end(),
            [](const auto& a, const auto& b) { return a->second.drawn > b->second.drawn; });
  std::size_t spare = 0;
  for (const auto& it : undrawn_) {
    spare += it->second.bytes;
    // A copy last drawn in frame 100 can outlive the end of frame 159 but not that of 160. Erasing
    // from an unordered_map leaves iterators to other entries valid, so the list stays usable.
    if (frame_ - it->second.drawn >= kKeepFrames || spare > kSpareBytes) {
      SDL_DestroyTexture(it->second.device);
      entries_.erase(it);
    }
  }
  undrawn_.clear();
  ++frame_;
}

}  // namespace engine
