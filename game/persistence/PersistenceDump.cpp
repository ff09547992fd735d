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
            // A save is on its way to the service; its answer is taken at a later frame.
            {"uploading", save->uploading()},
            {"rebuilt", {save->elementsDone(), save->elementsTotal()}},
            {"kept", save->keptElements()},
            {"otherGame", save->otherGameOpen()},
            {"uploads", save->uploads()},
            // The last document the service took in this run (none yet: null).
            {"document", save->uploads() > 0 ? nlohmann::json(save->savedDocument())
                                             : nlohmann::json(nullptr)}};
  });
}

}  // namespace farm
