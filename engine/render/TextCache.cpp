#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextCache::~TextCache() {
  for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.line.texture);
}

TextCache::Line TextCache::Get(const std::string& text, int size, TTF_Font& font,
                               std::uint32_t rgb) {
  rgb &= 0xFFFFFFu;
  if (auto it = lines_.find(std::tie(size, rgb, text)); it != lines_.end()) {
    it->second.last_used = frame_;
    return it->second.line;
  }
  Line line;
  if (!text.empty()) {
    const SDL_Color colour{static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                           static_cast<Uint8>(rgb), 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(&font, text.c_str(), colour);
    if (surface != nullptr) {
      line.texture = SDL_CreateTextureFromSurface(device_, surface);
      line.width = surface->w;
      line.height = surface->h;
      bytes_uploaded_ += static_cast<std::uint64_t>(surface->pitch) * surface->h;
      ++made_;
      SDL_FreeSurface(surface);
      if (line.texture != nullptr) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
  }
  lines_[std::make_tuple(size, rgb, text)] = Entry{line, frame_};
  return line;
}

void TextCache::EndFrame() {
  if (++frame_ % kSweepFrames != 0) return;
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.last_used >= kKeepFrames) {
      SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
