/*
 * Registers the camera controller and the placement controller by their C++ types, in one call on
 * the given registry.
 */
#include "game/placement/PlacementTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

void RegisterPlacementTypes(engine::ContentTypes& types) {
  types.RegisterComponent<PlayerControllerPC>();
  types.RegisterComponent<BuildingManager>();
}

}  // namespace farm
