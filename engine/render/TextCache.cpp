#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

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

TextCache::Line TextCache::Get(const std::string& text, int size, TTF_Font& font,
                               std::uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  if (auto it = lines_.find(std::tie(size, rgb, text)); it != lines_.end()) {
    it->second.last_used = frame_;
    return it->second.line;
  }
  Line line;
  std::optional<TextureAtlas::Region> region;
  if (!text.empty()) {
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(&font, text.c_str(), colour);
    if (surface != nullptr) {
      line.width = surface->w;
      line.height = surface->h;
      ++made_;
      if (atlas_ != nullptr) region = atlas_->Put(*surface);
      if (region) {
        line.texture = region->texture;
        line.source = region->rect;
        line.textureWidth = line.textureHeight = atlas_->pageSide();
        bytes_uploaded_ += static_cast<std::uint64_t>(region->rect.w + 2 * TextureAtlas::kBorder) *
                           (region->rect.h + 2 * TextureAtlas::kBorder) * 4;
      } else {
        line.texture = SDL_CreateTextureFromSurface(device_, surface);
        line.source = {0, 0, surface->w, surface->h};
        line.textureWidth = surface->w;
        line.textureHeight = surface->h;
        bytes_uploaded_ += static_cast<std::uint64_t>(surface->pitch) * surface->h;
        if (line.texture != nullptr) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
      }
      SDL_FreeSurface(surface);
    }
  }
  lines_[std::make_tuple(size, rgb, text)] = Entry{line, frame_, region};
  return line;
}

void TextCache::EndFrame() {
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
