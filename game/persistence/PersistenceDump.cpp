#include "game/persistence/PersistenceDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "game/persistence/SaveManager.hpp"

namespace farm {

void AddPersistenceDump(engine::StateDump& dump) {
  dump.AddSection("persistence", [](const engine::Scene& scene) -> nlohmann::json {
    const SaveManager* save = scene.FindComponent<SaveManager>();
    if (save == nullptr) return nullptr;
    return {{"loaded", save->gameLoaded()},
            {"token", save->tokenKnown()},
            {"notConnected", save->notConnectedShown()},
            {"error", save->errorShown()},
            {"saveWaiting", save->saveWaiting()},
            {"rebuilt", {save->elementsDone(), save->elementsTotal()}}};
  });
}

}  // namespace farm
