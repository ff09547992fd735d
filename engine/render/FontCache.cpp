/*
 * Opens one font file at the sizes asked for and keeps each opened size until the cache is
 * destroyed. Failures give a null font and leave their reason in status_.
 */
#include "engine/render/FontCache.hpp"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

namespace engine {

namespace {

constexpr const char* kKnownPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// fontconfig's answer for DejaVu Sans; the command line is fixed, nothing comes from outside.
std::string AskFontconfig() {
  std::FILE* pipe = popen("fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null", "r");
  if (pipe == nullptr) return {};
  std::string path;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) path += buffer;
  pclose(pipe);
  std::error_code error;
  // Output that names no regular file, including none at all, becomes an empty path, which Get
  // reports as a missing font.
  return std::filesystem::is_regular_file(path, error) ? path : std::string();
}

}  // namespace

std::string FontCache::FindSystemFont() {
  std::error_code error;
  if (std::filesystem::is_regular_file(kKnownPath, error)) return kKnownPath;
  return AskFontconfig();
}

FontCache::FontCache(std::string font_path) : path_(std::move(font_path)) {
  started_ = TTF_Init() == 0;
  if (!started_) status_ = Status::Error(std::string("cannot start SDL_ttf: ") + TTF_GetError());
}

FontCache::~FontCache() {
  // Fonts must be closed before TTF_Quit shuts the library down.
  for (auto& [size, font] : fonts_) TTF_CloseFont(font);
  if (started_) TTF_Quit();
}

TTF_Font* FontCache::Get(int size) {
  // Clamped before the lookup, so sizes 0 and 1 share one entry.
  size = std::clamp(size, 1, 512);
  if (auto it = fonts_.find(size); it != fonts_.end()) return it->second;
  if (!started_) return nullptr;
  if (path_.empty()) {
    status_ = Status::Error("no font with Cyrillic found (install fonts-dejavu-core)");
    return nullptr;
  }
  TTF_Font* font = TTF_OpenFont(path_.c_str(), size);
  // A failure is not cached, so the next call tries again.
  if (font == nullptr) {
    status_ = Status::Error("cannot open font " + path_ + ": " + TTF_GetError());
    return nullptr;
  }
  fonts_[size] = font;
  return font;
}

}  // namespace engine
