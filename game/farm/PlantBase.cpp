/*
 * Wires a bed to its own renderer and to its crop; Occupe sets only the bed's side, leaving the
 * crop's ParentPB alone.
 */
#include "game/farm/PlantBase.hpp"

#include <cassert>

#include "engine/scene/SceneObject.hpp"

namespace farm {

void PlantBase::OnCreate() {
  set_spriteRenderer(object().GetComponent<engine::SpriteRenderer>());
}

void PlantBase::OnFirstFrame() {
  set_Ready(true);
}

void PlantBase::Occupe(Buildable& obj) {
  Plant* crop = dynamic_cast<Plant*>(&obj);
  assert(crop != nullptr && "only crops go on a bed");
  OccupedBy = crop;
}

}  // namespace farm
