/*
 * Adds two sections to a state dump, each a callback that reads the live controllers through their
 * static instance references when it runs, not when it is registered. The scene passed in goes
 * unused. Each section is a JSON null while its controller, or for the view its camera, is absent.
 */
#include "game/placement/PlacementDump.hpp"

#include "engine/input/StateDump.hpp"
#include "game/farm/Buildable.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"

namespace farm {

void AddPlacementDump(engine::StateDump& dump) {
  dump.AddSection("placement", [](const engine::Scene&) -> nlohmann::json {
    const BuildingManager* manager = BuildingManager::instance.get();
    if (manager == nullptr) return nullptr;
    const Buildable* current = manager->currentBuilding();
    // An unset button reference counts as not shown; the test comes first so that the reference is
    // not followed when empty.
    const auto shown = [](const engine::Ref<engine::Button>& button) {
      return button && button->object().activeInHierarchy();
    };
    // Both branches are wrapped in json to give the conditional one type; without a current object
    // the value is null.
    return {{"current", current != nullptr ? nlohmann::json(current->object().Path())
                                           : nlohmann::json(nullptr)},
            {"placingPlant", manager->placingPlant()},
            {"Price", manager->price()},
            {"Cryst", manager->crystal()},
            {"confirmShown", shown(manager->ConfirmBuildButton)},
            {"cancelShown", shown(manager->CancelBuildButton)}};
  });
  // The view: where the camera looks, how near (zoom 1 is the whole plot), the rectangle its
  // centre may pan in and the plot's outline, so a script can check what the screen shows.
  dump.AddSection("camera", [](const engine::Scene&) -> nlohmann::json {
    const PlayerControllerPC* controller = PlayerControllerPC::pc.get();
    const engine::Camera* camera = controller != nullptr ? controller->cam() : nullptr;
    if (camera == nullptr) return nullptr;
    const auto box = [](const PlotBox& b) {
      // Becomes a four-number array, lower corner first: a box from (-4, -2) to (4, 2) gives [-4,
      // -2, 4, 2].
      return nlohmann::json{b.minX, b.minY, b.maxX, b.maxY};
    };
    const engine::Vec3 at = camera->transform().position();
    return {{"position", {at.x, at.y}},
            {"orthographicSize", camera->orthographicSize},
            {"zoom", controller->zoom()},
            {"maxZoom", controller->maxZoom()},
            {"panBounds", box(controller->panBounds())},
            {"plot", box(controller->plotBox())},
            {"moving", controller->Moving()}};
  });
}

}  // namespace farm
