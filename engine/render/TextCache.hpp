// Rendered lines of text kept on the drawing device between frames, so a text that does not
// change is rasterised once. A graphics device keeps one white line and tints it as it draws;
// a software device keeps the line in each colour it is drawn in, since tinting a blit costs it
// a multiplication per pixel every frame. A line with a drop shadow can be kept as one picture,
// the shadow composed beneath the letters in their colours. A line keeps only its ink (the
// box of pixels that are not wholly transparent). Lines unused for a while are dropped. Given
// an atlas (a graphics device), lines are kept on its pages rather than in textures of their
// own, so a changed line costs the device only its own pixels and lines drawn together share a
// texture.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "engine/render/Sprite.hpp"
#include "engine/render/TextureAtlas.hpp"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

// A drop shadow composed beneath a line of text: its colour (0xAARRGGBB; alpha 0: none) and
// where it lies from the letters, in whole pixels.
struct LineShadow {
  std::uint32_t argb = 0;
  int dx = 0;
  int dy = 0;
};

class TextCache {
 public:
  struct Line {
    // None when the line cannot be drawn or shows nothing (only spaces).
    SDL_Texture* texture = nullptr;
    // The line's box: its letters' advance and the font's height.
    int width = 0;
    int height = 0;
    // Where the line's ink lies and how large it is, from the top left of the box.
    PixelRect ink;
    // Where the ink's pixels are in `texture` (all of it, or its place on an atlas page), and
    // the texture's size.
    PixelRect source;
    int textureWidth = 0;
    int textureHeight = 0;
  };
  using Shadow = LineShadow;

  explicit TextCache(SDL_Renderer& device, TextureAtlas* atlas = nullptr)
      : device_(&device), atlas_(atlas) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The line drawn with `font` (opened at `size`) in `rgb` (0xRRGGBB); no texture when it
  // cannot be drawn.
  Line Get(const std::string& text, int size, TTF_Font& font, std::uint32_t rgb = 0xFFFFFF,
           Shadow shadow = {});
  // Ends a frame: lines unused for `kKeepFrames` frames are dropped, looked for every
  // `kSweepFrames` frames (a frame does not walk them all).
  void EndFrame();
  std::size_t size() const { return lines_.size(); }
  // Lines rasterised since the cache was made, and the bytes of pixels handed to the device.
  std::size_t made() const { return made_; }
  std::uint64_t bytesUploaded() const { return bytes_uploaded_; }

  static constexpr std::int64_t kKeepFrames = 120;
  static constexpr std::int64_t kSweepFrames = 16;

 private:
  struct Entry {
    Line line;
    std::int64_t last_used = 0;
    std::optional<TextureAtlas::Region> region;  // none: the line has a texture of its own
  };
  void Drop(Entry& entry);
  // Puts the `ink` part of `surface` on an atlas page (`region`) or a texture of its own.
  void Keep(SDL_Surface& surface, const PixelRect& ink, Line& line,
            std::optional<TextureAtlas::Region>& region);

  SDL_Renderer* device_;
  TextureAtlas* atlas_;
  std::map<std::tuple<int, std::uint32_t, std::uint32_t, int, int, std::string>, Entry, std::less<>>
      lines_;
  std::int64_t frame_ = 0;
  std::size_t made_ = 0;
  std::uint64_t bytes_uploaded_ = 0;
};

}  // namespace engine
