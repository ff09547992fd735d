// The order sprites are drawn in: by sorting order (lower first), then farther before nearer
// (larger z first), then higher before lower on the screen (larger y first: isometric depth),
// and scene order between sprites that tie on all three.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

struct DrawKey {
  std::int32_t sortingOrder = 0;
  float z = 0;
  float y = 0;
  std::size_t sceneIndex = 0;
};

// True when `a` is drawn before (under) `b`.
inline bool DrawsBefore(const DrawKey& a, const DrawKey& b) {
  if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
  if (a.z != b.z) return a.z > b.z;
  if (a.y != b.y) return a.y > b.y;
  return a.sceneIndex < b.sceneIndex;
}

}  // namespace engine
