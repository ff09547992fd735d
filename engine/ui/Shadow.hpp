// A drop shadow of the text or image on the same object: the widget drawn once more beneath
// itself, offset and in the shadow colour (its opacity times the widget's).
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

class Shadow : public ComponentOf<Shadow> {
 public:
  static constexpr const char* kTypeName = "Shadow";

  Color effectColor{0, 0, 0, 0.5f};
  Vec2 effectDistance{2, 2};  // reference pixels, right and down

  template <class V>
  void Fields(V& v) {
    v("effectColor", effectColor);
    v("effectDistance", effectDistance);
  }
};

}  // namespace engine
