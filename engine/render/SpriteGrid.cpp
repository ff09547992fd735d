/*
 * Files sprite renderers under the square cells their pictures may touch, so a query can visit
 * cells instead of the whole scene. Additions and changes are only queued when reported; Query
 * first runs Sync, which files the queued ones again from their present state. The entries own the
 * records, while the cells and the large list hold bare pointers to them, so a record must be
 * unplaced before it is destroyed.
 */
#include "engine/render/SpriteGrid.hpp"

#include <algorithm>
#include <cmath>

#include "engine/render/Sprite.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"

namespace engine {

namespace {

// More cells than this and the renderer is simply looked at by every query.
constexpr std::int64_t kMaxCells = 64;

std::int32_t CellOf(float v) {
  // Floor, not truncation: -1 / 4 gives cell -1, where a cast alone would give 0. The clamp keeps
  // huge values within the range of the cast.
  const float c = std::floor(v / SpriteGrid::kCell);
  return static_cast<std::int32_t>(std::clamp(c, -1.0e9f, 1.0e9f));
}

}  // namespace

std::uint64_t SpriteGrid::KeyOf(std::int32_t cx, std::int32_t cy) {
  // Casting through 32 unsigned bits keeps a negative cy from spreading ones over the half that
  // holds cx.
  return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(cx)) << 32) |
         static_cast<std::uint32_t>(cy);
}

void SpriteGrid::Add(SpriteRenderer& renderer) {
  auto& entry = entries_[&renderer];
  if (entry != nullptr) return;
  entry = std::make_unique<Entry>();
  entry->renderer = &renderer;
  entry->order = next_order_++;
  changed_renderers_.push_back(&renderer);
}

void SpriteGrid::Remove(const SpriteRenderer& renderer) {
  auto it = entries_.find(&renderer);
  if (it == entries_.end()) return;
  Unplace(*it->second);
  entries_.erase(it);
  std::erase(changed_renderers_, &renderer);
}

void SpriteGrid::RendererChanged(const SpriteRenderer& renderer) {
  changed_renderers_.push_back(&renderer);
}

void SpriteGrid::ObjectChanged(SceneObject& object) {
  // Repeated reports fold into one, and the latest lifetime replaces that of a freed object at the
  // same address.
  changed_objects_[&object] = object.lifetime();
}

void SpriteGrid::Unplace(Entry& entry) {
  if (!entry.placed) return;
  entry.placed = false;
  if (entry.large) {
    std::erase(large_, &entry);
    return;
  }
  // These are the cells stored by the last Place, not the present position, so they must not be
  // overwritten while the entry is filed.
  for (std::int32_t cx = entry.cx0; cx <= entry.cx1; ++cx) {
    for (std::int32_t cy = entry.cy0; cy <= entry.cy1; ++cy) {
      auto cell = cells_.find(KeyOf(cx, cy));
      if (cell == cells_.end()) continue;
      std::erase(cell->second, &entry);
      // Emptied cells go, so cells_.size() counts occupied ones when Query weighs its two walks.
      if (cell->second.empty()) cells_.erase(cell);
    }
  }
}

void SpriteGrid::Place(Entry& entry) {
  Unplace(entry);
  const SpriteRenderer& renderer = *entry.renderer;
  const Sprite* sprite = renderer.sprite();
  if (sprite == nullptr) return;
  // Wide enough for either mirroring about the pivot.
  const Vec3 p = renderer.transform().position();
  const Vec3 scale = renderer.transform().lossyScale();
  const Vec2 size = sprite->size();
  const Vec2 stretch = renderer.drawScale();
  const float w = size.x * std::abs(scale.x * stretch.x);
  const float h = size.y * std::abs(scale.y * stretch.y);
  // The longer side counts both ways: a pivot at 0.2 reaches 0.8 of the width to the left and to
  // the right.
  const float px = std::max(sprite->pivot().x, 1 - sprite->pivot().x);
  const float py = std::max(sprite->pivot().y, 1 - sprite->pivot().y);
  entry.cx0 = CellOf(p.x - px * w);
  entry.cx1 = CellOf(p.x + px * w);
  entry.cy0 = CellOf(p.y - py * h);
  entry.cy1 = CellOf(p.y + py * h);
  entry.placed = true;
  const std::int64_t cells = (static_cast<std::int64_t>(entry.cx1) - entry.cx0 + 1) *
                             (static_cast<std::int64_t>(entry.cy1) - entry.cy0 + 1);
  // An entry across 9 × 8 = 72 cells passes the limit of 64 and joins the large list; so does one
  // whose size or position is not finite, as it has no usable range.
  entry.large = !std::isfinite(w) || !std::isfinite(h) || !std::isfinite(p.x) ||
                !std::isfinite(p.y) || cells > kMaxCells;
  if (entry.large) {
    large_.push_back(&entry);
    return;
  }
  for (std::int32_t cx = entry.cx0; cx <= entry.cx1; ++cx) {
    for (std::int32_t cy = entry.cy0; cy <= entry.cy1; ++cy) {
      cells_[KeyOf(cx, cy)].push_back(&entry);
    }
  }
}

void SpriteGrid::RefreshBelow(SceneObject& object) {
  for (const auto& c : object.components()) {
    auto* renderer = dynamic_cast<SpriteRenderer*>(c.get());
    if (renderer == nullptr) continue;
    auto it = entries_.find(renderer);
    if (it != entries_.end()) Place(*it->second);
  }
  // Children move and scale with their parent, so the whole subtree is filed again.
  for (const auto& child : object.children()) RefreshBelow(*child);
}

void SpriteGrid::Sync() {
  if (!changed_objects_.empty()) {
    const auto objects = std::move(changed_objects_);
    changed_objects_.clear();
    for (const auto& [object, life] : objects) {
      // An expired lifetime means the pointer dangles, so it is not followed.
      if (!life.expired()) RefreshBelow(const_cast<SceneObject&>(*object));
    }
  }
  for (const SpriteRenderer* renderer : changed_renderers_) {
    auto it = entries_.find(renderer);
    if (it != entries_.end()) Place(*it->second);
  }
  changed_renderers_.clear();
}

void SpriteGrid::Query(float x0, float y0, float x1, float y1, std::vector<Found>& out) {
  Sync();
  ++stamp_;
  auto take = [&](Entry& e) {
    // An entry may sit in several visited cells; this query's stamp lets it through once.
    if (e.seen == stamp_) return;
    e.seen = stamp_;
    out.push_back({e.renderer, e.order});
  };
  for (Entry* e : large_) take(*e);
  const std::int32_t cx0 = CellOf(std::min(x0, x1));
  const std::int32_t cx1 = CellOf(std::max(x0, x1));
  const std::int32_t cy0 = CellOf(std::min(y0, y1));
  const std::int32_t cy1 = CellOf(std::max(y0, y1));
  const std::int64_t cells =
      (static_cast<std::int64_t>(cx1) - cx0 + 1) * (static_cast<std::int64_t>(cy1) - cy0 + 1);
  // Takes the shorter walk: a view of 100 × 100 cells over 300 occupied ones checks 300 keys
  // instead of making 10,000 lookups.
  if (cells > static_cast<std::int64_t>(cells_.size())) {
    // A view wider than the grid: walk the cells there are.
    for (auto& [key, cell] : cells_) {
      const auto cx = static_cast<std::int32_t>(key >> 32);
      const auto cy = static_cast<std::int32_t>(key & 0xFFFFFFFFu);
      if (cx < cx0 || cx > cx1 || cy < cy0 || cy > cy1) continue;
      for (Entry* e : cell) take(*e);
    }
    return;
  }
  for (std::int32_t cx = cx0; cx <= cx1; ++cx) {
    for (std::int32_t cy = cy0; cy <= cy1; ++cy) {
      auto cell = cells_.find(KeyOf(cx, cy));
      if (cell == cells_.end()) continue;
      for (Entry* e : cell->second) take(*e);
    }
  }
}

}  // namespace engine
