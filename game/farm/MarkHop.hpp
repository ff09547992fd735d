// The gentle bounce of a ready mark: a couple of small hops as it shows, then again every few
// seconds while it stays, on beats shared by every mark. Between the hops it sleeps, so a farm full
// of ready objects costs a frame nothing while no mark is in the air; the hop moves the mark's own
// object only, never the object it stands over.
#pragma once

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/time/DateTime.hpp"

namespace farm {

class MarkHop : public engine::ComponentOf<MarkHop> {
 public:
  static constexpr const char* kTypeName = "MarkHop";

  // Plot units at the top of a hop, seconds a hop takes, hops in a row, seconds between rows.
  float height = 0.14f;
  float hopTime = 0.32f;
  int hops = 2;
  float rest = 3.5f;

  // How high the mark is `t` seconds into a row of hops (0 before and after it).
  float LiftAt(float t) const;
  // When the next row of hops starts, for a mark whose row ended at `now`.
  engine::DateTime NextRowAfter(engine::DateTime now) const;
  bool hopping() const { return elapsed_ < static_cast<float>(hops) * hopTime; }

  void OnFirstFrame() override;
  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("height", height);
    v("hopTime", hopTime);
    v("hops", hops);
    v("rest", rest);
  }

 private:
  engine::Vec3 rest_at_{};
  float elapsed_ = 0;
};

}  // namespace farm
