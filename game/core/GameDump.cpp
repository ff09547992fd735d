#include "game/core/GameDump.hpp"

#include "game/actions/ActionsDump.hpp"
#include "game/farm/FarmDump.hpp"
#include "game/persistence/PersistenceDump.hpp"
#include "game/placement/PlacementDump.hpp"
#include "game/progression/ProgressionDump.hpp"

namespace farm {

void AddGameDump(engine::StateDump& dump) {
  AddFarmDump(dump);
  AddProgressionDump(dump);
  AddPlacementDump(dump);
  AddActionsDump(dump);
  AddPersistenceDump(dump);
}

}  // namespace farm
