/*
 * Hands out places in a page by cutting it into full-width rows and each row into spans. Put picks
 * or opens a shelf and Take cuts the span; Free returns it through Release and merges shelves left
 * empty. The shelves stay sorted by y and cover the rows from 0 to top_ without gaps, which the
 * search and the merging in Free rely on.
 */
#include "engine/render/ShelfPacker.hpp"

#include <algorithm>

namespace engine {

namespace {

// How much taller than a rectangle a shelf may be and still take it.
int TallestShelfFor(int h) {
  // A height of 20 allows shelves up to 25; a height of 4 allows 6, as the slack is at least 2.
  return h + std::max(2, h / 4);
}

}  // namespace

std::optional<PixelRect> ShelfPacker::Put(int w, int h) {
  if (w <= 0 || h <= 0 || w > width_ || h > height_) return std::nullopt;
  const auto fits = [w](const Shelf& shelf) {
    return std::any_of(shelf.free.begin(), shelf.free.end(),
                       [w](const Span& span) { return span.w >= w; });
  };
  // The tightest shelf in use that has room, else the tightest empty one, cut to this height.
  Shelf* in_use = nullptr;
  std::size_t empty = shelves_.size();
  for (std::size_t i = 0; i < shelves_.size(); ++i) {
    Shelf& shelf = shelves_[i];
    if (shelf.h < h) continue;
    if (shelf.used == 0) {
      if (empty == shelves_.size() || shelf.h < shelves_[empty].h) empty = i;
    } else if (shelf.h <= TallestShelfFor(h) && fits(shelf) && (!in_use || shelf.h < in_use->h)) {
      in_use = &shelf;
    }
  }
  Shelf* shelf = in_use;
  if (shelf == nullptr && empty < shelves_.size()) {
    if (shelves_[empty].h > h) {
      // The remainder is built before the insertion, which may move the shelves and leave `whole`
      // dangling. An empty shelf at y 40, 30 tall, cut for a height of 12 leaves one at y 52, 18
      // tall.
      const Shelf& whole = shelves_[empty];
      Shelf rest{whole.y + h, whole.h - h, {{0, width_}}};
      shelves_.insert(shelves_.begin() + static_cast<std::ptrdiff_t>(empty) + 1, rest);
      shelves_[empty].h = h;
    }
    shelf = &shelves_[empty];
  }
  if (shelf == nullptr) {
    if (top_ + h > height_) return std::nullopt;
    shelves_.push_back({top_, h, {{0, width_}}});
    top_ += h;
    shelf = &shelves_.back();
  }
  const std::optional<int> x = Take(*shelf, w);
  if (!x) return std::nullopt;  // cannot happen: the shelf was chosen for its room
  ++shelf->used;
  ++used_;
  used_area_ += static_cast<std::int64_t>(w) * h;
  return PixelRect{*x, shelf->y, w, h};
}

std::optional<int> ShelfPacker::Take(Shelf& shelf, int w) {
  for (auto it = shelf.free.begin(); it != shelf.free.end(); ++it) {
    if (it->w < w) continue;
    const int x = it->x;
    it->x += w;
    it->w -= w;
    if (it->w == 0) shelf.free.erase(it);
    return x;
  }
  return std::nullopt;
}

void ShelfPacker::Release(Shelf& shelf, int x, int w) {
  auto next = std::lower_bound(shelf.free.begin(), shelf.free.end(), x,
                               [](const Span& span, int at) { return span.x < at; });
  // Releasing 20 pixels at x 10 between free spans 0 to 10 and 30 to 100 takes in the right one,
  // then the left, leaving one span 0 to 100.
  next = shelf.free.insert(next, Span{x, w});
  // Joined to its neighbours where they touch.
  if (auto after = next + 1; after != shelf.free.end() && next->x + next->w == after->x) {
    next->w += after->w;
    shelf.free.erase(after);
  }
  if (next != shelf.free.begin()) {
    auto before = next - 1;
    if (before->x + before->w == next->x) {
      before->w += next->w;
      shelf.free.erase(next);
    }
  }
}

void ShelfPacker::Free(const PixelRect& rect) {
  auto it = std::lower_bound(shelves_.begin(), shelves_.end(), rect.y,
                             [](const Shelf& shelf, int y) { return shelf.y < y; });
  // Shelves are found by their exact y, so the rectangle must be one Put returned, unchanged and
  // not freed already.
  if (it == shelves_.end() || it->y != rect.y || it->used == 0) return;
  Release(*it, rect.x, rect.w);
  --it->used;
  --used_;
  used_area_ -= static_cast<std::int64_t>(rect.w) * rect.h;
  if (used_ == 0) {
    Clear();
    return;
  }
  if (it->used > 0) return;
  // An empty shelf joins the empty shelves beside it; empty ones at the bottom give their rows
  // back.
  auto first = it;
  while (first != shelves_.begin() && (first - 1)->used == 0) --first;
  auto last = it + 1;
  while (last != shelves_.end() && last->used == 0) ++last;
  if (last == shelves_.end()) {
    top_ = first->y;
    shelves_.erase(first, last);
    return;
  }
  // Measured to the next shelf in use: empty ones at y 20 and 30 before one at 45 become a single
  // shelf 25 tall.
  first->h = last->y - first->y;
  first->free = {{0, width_}};
  shelves_.erase(first + 1, last);
}

void ShelfPacker::Clear() {
  shelves_.clear();
  top_ = 0;
  used_ = 0;
  used_area_ = 0;
}

}  // namespace engine
