// CollectManager: the harvest counter, a count of crops handed to it.
#pragma once

#include <cstdint>

#include "engine/scene/Component.hpp"

namespace farm {

class Plant;

class CollectManager : public engine::ComponentOf<CollectManager> {
 public:
  static constexpr const char* kTypeName = "CollectManager";

  std::int32_t TotalCollected = 0;

  // Counts one crop; which crop it is does not matter.
  void AddCollect(Plant& /*plant*/) { TotalCollected += 1; }

  template <class V>
  void Fields(V& v) {
    v("TotalCollected", TotalCollected);
  }
};

}  // namespace farm
