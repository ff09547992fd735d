// Texts already broken into their lines, kept between frames: breaking a text measures its
// pieces in the font over and over, so a text drawn again in the same size and width is laid
// out once. Layouts unused for a while are dropped.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/render/TextLayout.hpp"

namespace engine {

class TextLayoutCache {
 public:
  struct Layout {
    std::vector<std::string> lines;
    std::vector<float> widths;  // of each line
    float widest = 0;
  };
  // The lines of `text` at font `size`, wrapped to `wrap_width` (<= 0: not wrapped), as
  // BreakLines makes them with `width_of` the first time.
  const Layout& Lines(std::string_view text, int size, float wrap_width, const TextWidth& width_of);
  // Ends a frame: layouts unused for `kKeepFrames` frames are dropped, looked for every
  // `kSweepFrames` frames (a frame does not walk them all).
  void EndFrame();
  std::size_t size() const { return layouts_.size(); }
  // Layouts worked out since the cache was made.
  std::size_t made() const { return made_; }

  static constexpr std::int64_t kKeepFrames = 120;
  static constexpr std::int64_t kSweepFrames = 16;

 private:
  struct Entry {
    Layout layout;
    std::int64_t last_used = 0;
  };
  struct Key {
    int size;
    float wrap_width;
    std::string text;
  };
  struct KeyView {
    int size;
    float wrap_width;
    std::string_view text;
  };
  // Looks a text up without copying it into a key first.
  struct KeyLess {
    using is_transparent = void;
    template <class A, class B>
    bool operator()(const A& a, const B& b) const {
      return std::tie(a.size, a.wrap_width) < std::tie(b.size, b.wrap_width) ||
             (std::tie(a.size, a.wrap_width) == std::tie(b.size, b.wrap_width) &&
              std::string_view(a.text) < std::string_view(b.text));
    }
  };
  std::map<Key, Entry, KeyLess> layouts_;
  std::int64_t frame_ = 0;
  std::size_t made_ = 0;
};

}  // namespace engine
