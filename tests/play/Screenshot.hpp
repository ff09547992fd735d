// Test helper: a screenshot of a run of the program read back, to check the colour a player
// sees at a point.
#pragma once

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <memory>
#include <string>

namespace farm::play {

struct Rgb {
  int r = 0, g = 0, b = 0;
};

class Screenshot {
 public:
  explicit Screenshot(const std::string& file) : surface_(IMG_Load(file.c_str()), SDL_FreeSurface) {
    if (surface_ != nullptr) {
      surface_.reset(SDL_ConvertSurfaceFormat(surface_.get(), SDL_PIXELFORMAT_RGB888, 0));
    }
  }
  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch;
    const std::uint32_t pixel = reinterpret_cast<const std::uint32_t*>(row)[x];
    std::uint8_t r = 0, g = 0, b = 0;
    SDL_GetRGB(pixel, surface_->format, &r, &g, &b);
    return {r, g, b};
  }

 private:
  std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> surface_;
};

}  // namespace farm::play
