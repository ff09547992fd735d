// A fading group: its opacity multiplies the colours of every widget on its object and below,
// and its input switch decides whether those widgets catch the pointer (switched off, the
// pointer passes through them to whatever lies behind). The group catches the pointer only
// through those widgets: a group with no raycast-target widget under the pointer lets the
// press through, so a full-screen blocker needs an Image (a clear one will do).
#pragma once

#include "engine/scene/Component.hpp"

namespace engine {

class FadeGroup : public ComponentOf<FadeGroup> {
 public:
  static constexpr const char* kTypeName = "FadeGroup";

  float opacity = 1.0f;  // 0 transparent .. 1 opaque
  bool catchesInput = true;

  template <class V>
  void Fields(V& v) {
    v("opacity", opacity);
    v("catchesInput", catchesInput);
  }
};

}  // namespace engine
