/*
 * Tells the content types which inventory classes exist, so that each can be found by its type. It
 * keeps no state and only fills the registry passed in by the caller.
 */
#include "game/inventory/InventoryTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/inventory/DebugGiveItemButton.hpp"
#include "game/inventory/EmptyContentHint.hpp"
#include "game/inventory/InventoryManager.hpp"
#include "game/inventory/ItemCell.hpp"
#include "game/inventory/ItemGrid.hpp"
#include "game/inventory/ItemWarehouse.hpp"
#include "game/inventory/LockDuringPlacement.hpp"
#include "game/inventory/WaregouseWindow.hpp"
#include "game/inventory/WarehouseCreateShowButton.hpp"
#include "game/inventory/WarehouseDatabase.hpp"

namespace farm {

void RegisterInventoryTypes(engine::ContentTypes& types) {
  types.RegisterComponent<InventoryManager>();
  types.RegisterComponent<ItemCell>();
  types.RegisterComponent<DebugGiveItemButton>();
  types.RegisterComponent<ItemGrid>();
  types.RegisterComponent<EmptyContentHint>();
  types.RegisterComponent<WarehouseDatabase>();
  types.RegisterComponent<LockDuringPlacement>();
  types.RegisterComponent<WarehouseCreateShowButton>();
  types.RegisterComponent<WaregouseWindow>();
  // ItemWarehouse derives from RecordOf rather than ComponentOf, so it goes in as a record: data
  // that other objects refer to, not a part of a scene object.
  types.RegisterRecord<ItemWarehouse>();
}

}  // namespace farm
