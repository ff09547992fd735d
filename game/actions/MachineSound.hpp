// The sound of a farm machine setting off: played each time the machine starts to drive, after
// standing still (it drives to a ripe crop, or home).
#pragma once

#include <string>

#include "engine/scene/Component.hpp"
#include "engine/scene/Vector.hpp"

namespace farm {

class MachineSound : public engine::ComponentOf<MachineSound> {
 public:
  static constexpr const char* kTypeName = "MachineSound";

  std::string sound = "machine";

  // After the machine's frame tick has moved it.
  void OnLateFrame() override;

  template <class V>
  void Fields(V& v) {
    v("sound", sound);
  }

 private:
  bool placed_ = false;
  bool driving_ = false;
  engine::Vec3 last_{};
};

}  // namespace farm
