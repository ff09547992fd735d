#include "game/actions/ActionsDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/actions/CirclePanel.hpp"

namespace farm {

namespace {

nlohmann::json ButtonState(const engine::Ref<engine::Button>& button) {
  if (!button) return nullptr;
  return {{"shown", button->object().activeInHierarchy()}, {"interactable", button->interactable}};
}

nlohmann::json TextOf(const engine::Ref<engine::Text>& text) {
  return text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
}

}  // namespace

void AddActionsDump(engine::StateDump& dump) {
  dump.AddSection("ring", [](const engine::Scene&) -> nlohmann::json {
    const CirclePanel* ring = CirclePanel::instance.get();
    if (ring == nullptr) return nullptr;
    const Buildable* selected = ring->selectedBuildable();
    const engine::Vec3 at = ring->transform().position();
    return {{"open", ring->isOpen},
            {"shown", ring->Opened()},
            {"collecting", ring->Collecting},
            {"collectFlag", ring->anim && ring->anim->GetBool("Collect")},
            {"CanOpen", ring->CanOpen},
            {"BlockByWindow", ring->BlockByWindow},
            {"object", selected != nullptr ? nlohmann::json(selected->object().Path())
                                           : nlohmann::json(nullptr)},
            {"name", TextOf(ring->NameT)},
            {"time", TextOf(ring->TimeLeft)},
            {"timeShown", ring->TimeBG && ring->TimeBG->activeInHierarchy()},
            {"screen", {at.x, at.y}},
            {"buttons",
             {{"Water", ButtonState(ring->WaterButton)},
              {"Fertilize", ButtonState(ring->FertilizeButton)},
              {"Delete", ButtonState(ring->Delete)},
              {"Move", ButtonState(ring->MoveButton)}}}};
  });
}

}  // namespace farm
