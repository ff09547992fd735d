// Rendered lines of text kept on the drawing device between frames (white, tinted when drawn),
// so a text that does not change is rasterised once. Lines unused for a while are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine {

class TextCache {
 public:
  struct Line {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
  };

  explicit TextCache(SDL_Renderer& device) : device_(&device) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // The line drawn with `font` (opened at `size`); no texture when it cannot be drawn.
  Line Get(const std::string& text, int size, TTF_Font& font);
  // Ends a frame: lines unused for `kKeepFrames` frames are dropped.
  void EndFrame();
  std::size_t size() const { return lines_.size(); }

  static constexpr std::int64_t kKeepFrames = 120;

 private:
  struct Entry {
    Line line;
    std::int64_t last_used = 0;
  };
  SDL_Renderer* device_;
  std::map<std::pair<int, std::string>, Entry> lines_;
  std::int64_t frame_ = 0;
};

}  // namespace engine
