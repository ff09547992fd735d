// A component of the scene with no fields and no behaviour (kept so scene files may name it).
#pragma once

#include "engine/scene/Component.hpp"

namespace farm {

class RouletteMainScript : public engine::ComponentOf<RouletteMainScript> {
 public:
  static constexpr const char* kTypeName = "RouletteMainScript";

  template <class V>
  void Fields(V&) {}
};

}  // namespace farm
