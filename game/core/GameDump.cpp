/*
 * Passes one dump object through the dump function of each game area in turn, so they all add to
 * the same dump. A new area appears in it only once its call is added here.
 */
#include "game/core/GameDump.hpp"

#include "game/actions/ActionsDump.hpp"
#include "game/actions/MachineryDump.hpp"
#include "game/farm/FarmDump.hpp"
#include "game/inventory/InventoryDump.hpp"
#include "game/persistence/PersistenceDump.hpp"
#include "game/placement/PlacementDump.hpp"
#include "game/progression/ProgressionDump.hpp"
#include "game/shop/ShopDump.hpp"
#include "game/tasks/TasksDump.hpp"
#include "game/ui/UiDump.hpp"

namespace farm {

void AddGameDump(engine::StateDump& dump) {
  AddFarmDump(dump);
  AddProgressionDump(dump);
  AddPlacementDump(dump);
  AddShopDump(dump);
  AddActionsDump(dump);
  AddPersistenceDump(dump);
  AddTasksDump(dump);
  AddMachineryDump(dump);
  AddInventoryDump(dump);
  AddUiDump(dump);
}

}  // namespace farm
