/*
 * Adds one section to the state dump, built by a callback that reads the current manager and walks
 * the scene's components for machines. Nothing is cached between dumps, and nothing in the game
 * state is changed.
 */
#include "game/actions/MachineryDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/actions/Technique.hpp"
#include "game/actions/TechniqueManager.hpp"

namespace farm {

void AddMachineryDump(engine::StateDump& dump) {
  dump.AddSection("machinery", [](const engine::Scene& scene) -> nlohmann::json {
    const TechniqueManager* manager = TechniqueManager::instance;
    // Without a manager the section is null as a whole, fuel and machines included.
    if (manager == nullptr) return nullptr;
    nlohmann::json plants = nlohmann::json::array();
    for (const auto& plant : manager->plants) {
      // A reference whose crop is gone is written as null instead of being skipped, so the
      // remaining crops keep their list positions.
      plants.push_back(plant ? nlohmann::json(plant->object().Path()) : nullptr);
    }
    nlohmann::json targets = nlohmann::json::array();
    for (const engine::Vec3& t : manager->targets) targets.push_back({t.x, t.y, t.z});
    nlohmann::json machines = nlohmann::json::array();
    for (const engine::Component* c : scene.components()) {
      const auto* machine = dynamic_cast<const Technique*>(c);
      if (machine == nullptr) continue;
      const engine::Vec3 at = machine->transform().position();
      machines.push_back({{"path", machine->object().Path()},
                          {"position", {at.x, at.y, at.z}},
                          {"home", {machine->defaultPosition.x, machine->defaultPosition.y}},
                          {"dis", machine->dis}});
    }
    nlohmann::json ring = {{"shown", manager->CircleShown()}};
    if (manager->collectBtnTxt) ring["caption"] = manager->collectBtnTxt->text;
    // The caption is written even for a hidden ring, but the position only while it is shown.
    if (manager->circlePanel && manager->CircleShown()) {
      const engine::Vec3 at = manager->circlePanel->position();
      ring["position"] = {at.x, at.y};
    }
    // The last notice is an empty string until the first one is recorded.
    return {{"ordinaryDiesel", manager->ordinaryDiesel},
            {"highoctaneDiesel", manager->highoctaneDiesel},
            {"plants", plants},
            {"targets", targets},
            {"machines", machines},
            {"ring", ring},
            {"lastNotice",
             manager->notices().empty() ? std::string() : manager->notices().back().text}};
  });
}

}  // namespace farm
