// Stops the timed routines of the components listed in `scripts` at its first frame.
#pragma once

#include "engine/scene/Component.hpp"

namespace farm {

class UpdateManager : public engine::ComponentOf<UpdateManager> {
 public:
  static constexpr const char* kTypeName = "UpdateManager";

  engine::RefList<engine::Component> scripts;

  template <class V>
  void Fields(V& v) {
    v("scripts", scripts);
  }

  void AddScript(engine::Component* component);
  void OnFirstFrame() override;
};

}  // namespace farm
