/*
 * Lines finds a layout by size, wrap width and text, or breaks and measures the text once and
 * stores it. The reference it returns points into the map: other calls to Lines leave it valid,
 * but EndFrame may erase it.
 */
#include "engine/render/TextLayoutCache.hpp"

#include <algorithm>

namespace engine {

const TextLayoutCache::Layout& TextLayoutCache::Lines(std::string_view text, int size,
                                                      float wrap_width, const TextWidth& width_of) {
  // Written as a negation so that NaN, which would upset the map's order, also becomes 0; all
  // unwrapped requests share that key.
  if (!(wrap_width > 0)) wrap_width = 0;
  auto it = layouts_.find(KeyView{size, wrap_width, text});
  if (it == layouts_.end()) {
    Layout layout;
    layout.lines = BreakLines(text, wrap_width, width_of);
    for (const std::string& line : layout.lines) {
      layout.widths.push_back(width_of(line));
      layout.widest = std::max(layout.widest, layout.widths.back());
    }
    it = layouts_.emplace(Key{size, wrap_width, std::string(text)}, Entry{std::move(layout), 0})
             .first;
    ++made_;
  }
  it->second.last_used = frame_;
  return it->second.layout;
}

void TextLayoutCache::EndFrame() {
  if (++frame_ % kSweepFrames != 0) return;
  for (auto it = layouts_.begin(); it != layouts_.end();) {
    if (frame_ - it->second.last_used >= kKeepFrames) {
      it = layouts_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
