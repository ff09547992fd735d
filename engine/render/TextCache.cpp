#include "engine/render/TextCache.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

namespace engine {

TextCache::~TextCache() {
  for (auto& [key, entry] : lines_) SDL_DestroyTexture(entry.line.texture);
}

TextCache::Line TextCache::Get(const std::string& text, int size, TTF_Font& font) {
  auto key = std::make_pair(size, text);
  if (auto it = lines_.find(key); it != lines_.end()) {
    it->second.last_used = frame_;
    return it->second.line;
  }
  Line line;
  if (!text.empty()) {
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(&font, text.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface != nullptr) {
      line.texture = SDL_CreateTextureFromSurface(device_, surface);
      line.width = surface->w;
      line.height = surface->h;
      SDL_FreeSurface(surface);
      if (line.texture != nullptr) SDL_SetTextureBlendMode(line.texture, SDL_BLENDMODE_BLEND);
    }
  }
  lines_[std::move(key)] = Entry{line, frame_};
  return line;
}

void TextCache::EndFrame() {
  for (auto it = lines_.begin(); it != lines_.end();) {
    if (frame_ - it->second.last_used >= kKeepFrames) {
      SDL_DestroyTexture(it->second.line.texture);
      it = lines_.erase(it);
    } else {
      ++it;
    }
  }
  ++frame_;
}

}  // namespace engine
