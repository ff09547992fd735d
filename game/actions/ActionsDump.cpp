/*
 * Builds the "ring" section as JSON from the CirclePanel instance, its buttons, its texts and its
 * delete dialog. The helpers turn an unset reference into null, so its key stays in the section.
 */
#include "game/actions/ActionsDump.hpp"

#include "engine/input/StateDump.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/actions/DeleteDialog.hpp"

namespace farm {

namespace {

// Its size is in reference pixels (what the layout is authored in), as the button stands now.
nlohmann::json ButtonState(const engine::Ref<engine::Button>& button) {
  if (!button) return nullptr;
  nlohmann::json state = {{"shown", button->object().activeInHierarchy()},
                          {"interactable", button->interactable}};
  const auto* rect = button->object().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(button->object());
  // Dividing by the scale undoes the canvas scaling: 120 screen pixels at a factor of 2 are
  // reported as 60. Without a rectangle, a canvas or a positive factor, "size" is left out.
  if (rect != nullptr && canvas != nullptr && canvas->scaleFactor() > 0) {
    const engine::ScreenRect r = rect->rect();
    state["size"] = {r.w / canvas->scaleFactor(), r.h / canvas->scaleFactor()};
  }
  return state;
}

// Null marks an unset reference, which an empty string would not tell apart from an empty text.
nlohmann::json TextOf(const engine::Ref<engine::Text>& text) {
  return text ? nlohmann::json(text->text) : nlohmann::json(nullptr);
}

// The question Delete asks: whether it shows, and about what.
nlohmann::json DialogState(const DeleteDialog* dialog) {
  if (dialog == nullptr) return nullptr;
  const Buildable* target = dialog->target();
  return {{"open", dialog->Opened()},
          {"name", TextOf(dialog->NameT)},
          {"object",
           target != nullptr ? nlohmann::json(target->object().Path()) : nlohmann::json(nullptr)}};
}

}  // namespace

void AddActionsDump(engine::StateDump& dump) {
  dump.AddSection("ring", [](const engine::Scene&) -> nlohmann::json {
    // Looked up on each call, since the instance is set and cleared with the component; without a
    // ring the whole section is null.
    const CirclePanel* ring = CirclePanel::instance.get();
    if (ring == nullptr) return nullptr;
    const Buildable* selected = ring->selectedBuildable();
    // PlaceOver sets this in screen pixels and keeps it inside the screen, so near an edge it
    // differs from the object's own place.
    const engine::Vec3 at = ring->transform().position();
    // A collect sets isOpen without calling Window::Open, so "open" and "shown" are reported
    // apart. Releasing the pointer clears Collecting at once, while the animator's flag falls only
    // when CollectHold runs again, so these two can briefly differ.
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
              {"Move", ButtonState(ring->MoveButton)}}},
            {"deleteDialog", DialogState(ring->ConfirmDelete.get())}};
  });
}

}  // namespace farm
