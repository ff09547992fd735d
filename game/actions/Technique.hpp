// Technique: a farm machine on the plot. Every frame it drives toward the first target of
// the machinery's list while that target's crop is ready, harvests the crop when it is closer
// than maxDis, and otherwise drives home (its position at the first frame).
#pragma once

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"
#include "game/actions/InfoTechnique.hpp"

namespace farm {

class Technique : public engine::ComponentOf<Technique> {
 public:
  static constexpr const char* kTypeName = "Technique";

  engine::AssetRef<const InfoTechnique> infoTechnique;
  engine::Vec2 defaultPosition{};
  // Distance to the current target at the last step.
  float dis = 0;
  float maxDis = 1;

  void OnFirstFrame() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("infoTechnique", infoTechnique);
    v("defaultPosition", defaultPosition);
    v("dis", dis);
    v("maxDis", maxDis);
  }

 private:
  void DriveToward(engine::Vec2 goal, float speed);
};

}  // namespace farm
