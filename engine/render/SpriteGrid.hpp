// The scene's sprite renderers filed by where on the plot they may draw, so a frame looks only
// at those near the view instead of at every sprite of the farm. The renderer keeps it up to
// date from what the scene reports (renderers coming and going, objects moving or scaling, a
// renderer given another sprite).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {

class SceneObject;
class SpriteRenderer;

class SpriteGrid {
 public:
  // Plot units on each side of a cell.
  static constexpr float kCell = 4.0f;

  void Add(SpriteRenderer& renderer);
  void Remove(const SpriteRenderer& renderer);
  // The renderer's sprite changed, or the object (and everything below it) moved or scaled.
  void RendererChanged(const SpriteRenderer& renderer);
  void ObjectChanged(SceneObject& object);

  struct Found {
    const SpriteRenderer* renderer;
    std::size_t order;  // creation order among the renderers
  };
  // Every renderer whose sprite may draw inside the plot rectangle [x0, x1] × [y0, y1]
  // (switched on or off, active or not: the caller decides), each once.
  void Query(float x0, float y0, float x1, float y1, std::vector<Found>& out);
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    SpriteRenderer* renderer = nullptr;
    std::size_t order = 0;
    bool placed = false;  // has a sprite and so a rectangle
    bool large = false;   // spans too many cells: looked at by every query
    std::int32_t cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    std::uint64_t seen = 0;
  };
  static std::uint64_t KeyOf(std::int32_t cx, std::int32_t cy);
  void Sync();
  void Place(Entry& entry);
  void Unplace(Entry& entry);
  void RefreshBelow(SceneObject& object);

  std::unordered_map<const SpriteRenderer*, std::unique_ptr<Entry>> entries_;
  std::unordered_map<std::uint64_t, std::vector<Entry*>> cells_;
  std::vector<Entry*> large_;
  std::unordered_map<const SceneObject*, std::weak_ptr<Lifetime>> changed_objects_;
  std::vector<const SpriteRenderer*> changed_renderers_;
  std::size_t next_order_ = 0;
  std::uint64_t stamp_ = 0;
};

}  // namespace engine
