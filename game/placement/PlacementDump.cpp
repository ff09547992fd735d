#include "game/placement/PlacementDump.hpp"

#include "engine/input/StateDump.hpp"
#include "game/farm/Buildable.hpp"
#include "game/placement/BuildingManager.hpp"

namespace farm {

void AddPlacementDump(engine::StateDump& dump) {
  dump.AddSection("placement", [](const engine::Scene&) -> nlohmann::json {
    const BuildingManager* manager = BuildingManager::instance.get();
    if (manager == nullptr) return nullptr;
    const Buildable* current = manager->currentBuilding();
    const auto shown = [](const engine::Ref<engine::Button>& button) {
      return button && button->object().activeInHierarchy();
    };
    return {{"current", current != nullptr ? nlohmann::json(current->object().Path())
                                           : nlohmann::json(nullptr)},
            {"placingPlant", manager->placingPlant()},
            {"Price", manager->price()},
            {"Cryst", manager->crystal()},
            {"confirmShown", shown(manager->ConfirmBuildButton)},
            {"cancelShown", shown(manager->CancelBuildButton)}};
  });
}

}  // namespace farm
