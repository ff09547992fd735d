/*
 * Passes one type registry through the registration function of each game area, starting with
 * core. No type is named here: a new type goes into its area's function, while a new area needs
 * its own call, or its types stay unknown to the registry.
 */
#include "game/core/GameTypes.hpp"

#include "game/actions/ActionsTypes.hpp"
#include "game/actions/MachineryTypes.hpp"
#include "game/core/CoreTypes.hpp"
#include "game/farm/FarmTypes.hpp"
#include "game/persistence/PersistenceTypes.hpp"
#include "game/inventory/InventoryTypes.hpp"
#include "game/placement/PlacementTypes.hpp"
#include "game/progression/ProgressionTypes.hpp"
#include "game/shop/ShopTypes.hpp"
#include "game/tasks/TasksTypes.hpp"
#include "game/ui/WindowTypes.hpp"

namespace farm {

void RegisterGameTypes(engine::ContentTypes& types) {
  RegisterCoreTypes(types);
  RegisterFarmTypes(types);
  RegisterProgressionTypes(types);
  RegisterPersistenceTypes(types);
  RegisterPlacementTypes(types);
  RegisterShopTypes(types);
  RegisterWindowTypes(types);
  RegisterActionsTypes(types);
  RegisterTasksTypes(types);
  RegisterMachineryTypes(types);
  RegisterInventoryTypes(types);
}

}  // namespace farm
