// SetTechniqueCircle: a tap on the machine opens the machinery ring for it.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "game/actions/Technique.hpp"

namespace farm {

class SetTechniqueCircle : public engine::ComponentOf<SetTechniqueCircle> {
 public:
  static constexpr const char* kTypeName = "SetTechniqueCircle";

  engine::Ref<Technique> technique;

  void OnFirstFrame() override;
  void OnPointerTap() override;

  template <class V>
  void Fields(V& v) {
    v("technique", technique);
  }
};

}  // namespace farm
