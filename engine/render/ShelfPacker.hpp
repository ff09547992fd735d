// Places rectangles in a page of fixed size on shelves: rows as tall as the first rectangle
// put on them (or a little taller), filled left to right. A freed rectangle's span of its shelf
// is given to the next one that fits in it, so a line of text replaced by another of the same
// size (a counter ticking up) reuses its place; a shelf left empty is given up, and a page
// with nothing on it starts again from the top.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/Sprite.hpp"

namespace engine {

class ShelfPacker {
 public:
  ShelfPacker(int width, int height) : width_(width), height_(height) {}

  // A free rectangle of `w` × `h` that overlaps none handed out and not freed since; none when
  // there is no room.
  std::optional<PixelRect> Put(int w, int h);
  // Gives back a rectangle Put handed out.
  void Free(const PixelRect& rect);
  // Forgets everything handed out.
  void Clear();

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return used_ == 0; }
  // Rectangles handed out and not freed, and their pixels.
  std::size_t used() const { return used_; }
  std::int64_t usedArea() const { return used_area_; }

 private:
  struct Span {
    int x;
    int w;
  };
  struct Shelf {
    int y;
    int h;
    std::vector<Span> free;  // by x, none touching another
    std::size_t used = 0;
  };
  static std::optional<int> Take(Shelf& shelf, int w);
  void Release(Shelf& shelf, int x, int w);

  int width_;
  int height_;
  std::vector<Shelf> shelves_;  // by y
  int top_ = 0;                 // the first row no shelf holds
  std::size_t used_ = 0;
  std::int64_t used_area_ = 0;
};

}  // namespace engine
