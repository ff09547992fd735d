/*
 * Get looks a line up by size, colour, shadow and text; on a miss it rasterises the line, lays any
 * shadow beneath it, finds its ink and has Keep hand those pixels to the device. An entry's region
 * says who owns its texture: with one, Drop gives the place back to the atlas; without one, Drop
 * destroys the texture. EndFrame advances the frame count that Get stamps on entries and sweeps
 * out stale ones. The destructor still uses the atlas and the device's textures, so both must
 * outlive the cache.
 */
#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "engine/render/InkPixels.hpp"

namespace engine {

TextCache::~TextCache() {
  for (auto& [key, entry] : lines_) Drop(entry);
}

void TextCache::Drop(Entry& entry) {
  if (entry.region) {
    atlas_->Release(*entry.region);
  } else {
    SDL_DestroyTexture(entry.line.texture);
  }
}

TextCache::Line TextCache::Get(const std::string& text, int size, TTF_Font& font, std::uint32_t rgb,
                               Shadow shadow) {
  rgb &= 0xFFFFFFu;
  // A shadow with alpha 0 shows nothing, so its colour and offset are cleared and such requests
  // share one entry.
  if ((shadow.argb >> 24) == 0) shadow = {};
  // A tuple of references, so a hit costs no copy of the text.
  const auto key = std::tie(size, rgb, shadow.argb, shadow.dx, shadow.dy, text);
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.last_used = frame_;
    return it->second.line;
  }
  Line line;
  std::optional<TextureAtlas::Region> region;
  if (!text.empty()) {
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(&font, text.c_str(), colour);
    // Where the picture's top left lies from the letters'.
    int left = 0;
    int top = 0;
    if (surface != nullptr) {
      line.width = surface->w;
      line.height = surface->h;
      if (shadow.argb != 0) {
        SDL_Surface* composed = WithShadow(*surface, rgb, shadow.argb, shadow.dx, shadow.dy);
        SDL_FreeSurface(surface);
        surface = composed;
        // A shadow to the left or above widens the picture that way: with dx -3, ink at x 1 of the
        // picture lies at -2 in the line's box.
        left = std::min(0, shadow.dx);
        top = std::min(0, shadow.dy);
      }
    }
    if (surface != nullptr) {
      const PixelRect ink = InkBounds(*surface);
      line.ink = {left + ink.x, top + ink.y, ink.w, ink.h};
      ++made_;
      Keep(*surface, ink, line, region);
      SDL_FreeSurface(surface);
    }
  }
  // Lines that gave no picture are stored too, so they are not tried again every frame.
  lines_[std::make_tuple(size, rgb, shadow.argb, shadow.dx, shadow.dy, text)] =
      Entry{line, frame_, region};
  return line;
}

void TextCache::Keep(SDL_Surface& surface, const PixelRect& ink, Line& line,
                     std::optional<TextureAtlas::Region>& region) {
  SDL_Surface* view = InkView(surface, ink);
  if (view == nullptr) return;
  // Put gives nothing when the picture is too large or no page has room; the line then gets a
  // texture of its own.
  if (atlas_ != nullptr) region = atlas_->Put(*view);
  if (region) {
    line.texture = region->texture;
    line.source = region->rect;
    line.textureWidth = line.textureHeight = atlas_->pageSide();
    bytes_uploaded_ += region->bytes;
  } else {
    line.texture = SDL_CreateTextureFromSurface(device_, view);
    line.source = {0, 0, ink.w, ink.h};
    line.textureWidth = ink.w;
    line.textureHeight = ink.h;
    bytes_uploaded_ += static_cast<std::uint64_t>(ink.w) * ink.h * 4;
    if (line.texture != nullptr) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
  }
  SDL_FreeSurface(view);
}

void TextCache::EndFrame() {
  // A line last used in frame 1 is due at 121 and goes at the next sweep, frame 128.
  if (++frame_ % kSweepFrames != 0) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.last_used >= kKeepFrames) {
      Drop(it->second);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
