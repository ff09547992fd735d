// Test helper: the placement scene with the action ring on a canvas of its own (its name and
// time texts, its time background, its four buttons and the dialog that asks before Delete),
// and shortcuts to put objects on the plot and press them the way the plot reports presses.
#pragma once

#include <memory>

#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/actions/DeleteDialog.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Tree.hpp"
#include "tests/game/placement/PlacementScene.hpp"

namespace farm {

class RingScene {
 public:
  RingScene() {
    // Short clocks, so that ripening and production fit in a few seconds of frames.
    world.crop.root->GetComponent<Plant>()->GrowthTimeSec = 4;
    world.house.root->GetComponent<Building>()->BuildingTimeSec = 3725;  // 1:02:05
    world.cow.root->GetComponent<Animal>()->BuildingTimeSec = 2;
    engine::Scene& scene = world.plot.scene;
    {
      auto loading = scene.BeginLoading();
      engine::SceneObject& canvas = scene.CreateObject("RingCanvas");
      canvas.AddComponent<engine::Canvas>().sortingOrder = 20;
      engine::SceneObject& ring_object = scene.CreateObject("Ring", &canvas);
      ring_object.AddComponent<engine::RectTransform>().sizeDelta = {240, 240};  // reference pixels
      ring = &ring_object.AddComponent<CirclePanel>();
      ring->anim = &ring_object.AddComponent<engine::Animator>();
      ring->NameT = &scene.CreateObject("NameT", &ring_object).AddComponent<engine::Text>();
      engine::SceneObject& time_bg = scene.CreateObject("TimeBG", &ring_object);
      ring->TimeBG = &time_bg;
      ring->TimeLeft = &scene.CreateObject("TimeLeft", &time_bg).AddComponent<engine::Text>();
      for (auto* button :
           {&ring->WaterButton, &ring->FertilizeButton, &ring->Delete, &ring->MoveButton}) {
        *button = &scene.CreateObject("Button", &ring_object).AddComponent<engine::Button>();
      }
      engine::SceneObject& dialog_object = scene.CreateObject("DeleteDialog", &canvas);
      dialog = &dialog_object.AddComponent<DeleteDialog>();
      dialog->YesB = &scene.CreateObject("YesB", &dialog_object).AddComponent<engine::Button>();
      dialog->NoB = &scene.CreateObject("NoB", &dialog_object).AddComponent<engine::Button>();
      dialog->NameT = &scene.CreateObject("NameT", &dialog_object).AddComponent<engine::Text>();
      ring->ConfirmDelete = dialog;
      shop = &scene.CreateObject("Shop").AddComponent<CommonAnimator>();
      window = &scene.CreateObject("Window").AddComponent<DeleteDialog>();
    }
    world.plot.Frame();
  }

  PlotScene& plot() { return world.plot; }
  BuildingManager& manager() { return world.manager(); }

  void Frames(int count) { world.plot.Frames(count); }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / PlotScene::kFrame + 0.5f)); }

  // Bought and confirmed where the controller spawned it.
  template <class Kind>
  Kind& Place(Template& t) {
    return *dynamic_cast<Kind*>(world.Placed(t));
  }
  // Each bed on a spot of its own, clear of the view centre where new objects appear.
  PlantBase& PlaceBed() {
    auto& bed = Place<PlantBase>(world.bed);
    const float x = 2.0f * static_cast<float>(1 + beds_ / 2) * (beds_ % 2 == 0 ? 1 : -1);
    ++beds_;
    bed.transform().SetPosition({x, 0, 0});
    bed.Position = {x, 0};
    Frames(1);
    return bed;
  }
  // A crop bought, dropped on `bed` by pressing it, and confirmed.
  Plant& PlantOn(PlantBase& bed) {
    world.Buy(world.crop, 0);
    auto* crop = dynamic_cast<Plant*>(manager().currentBuilding());
    world.plot.Press(bed.Position);
    world.plot.Release();
    world.confirm().Click();
    Frames(1);
    return *crop;
  }
  // A placed decoration or tree made on the spot (the shop sells none in this scene).
  template <class Kind>
  Kind& PlaceDecoration(const char* name) {
    auto& kind = world.plot.scene.CreateObject(name).AddComponent<Kind>();
    kind.object().template AddComponent<engine::Collider>();
    kind.set_objectName(name);
    Frames(1);
    return kind;
  }

  // A press on an object and its release, as the plot reports them.
  void Press(Buildable& b) { EventsManager::OnBuildableMouseDown(&b); }
  void Release(Buildable& b) { EventsManager::OnBuildableSelected(&b); }

  bool Shown(const engine::Ref<engine::Button>& button) const {
    return button->object().activeSelf();
  }
  bool TimeShown() const { return ring->TimeBG->activeSelf(); }
  bool Free() const {
    return !ring->isOpen && !ring->Opened() && ring->selectedBuildable() == nullptr;
  }

  PlacementScene world;
  CirclePanel* ring = nullptr;
  int beds_ = 0;
  DeleteDialog* dialog = nullptr;
  // An element of the placement (keeps the ring shut while shown), and a window over the farm.
  CommonAnimator* shop = nullptr;
  Window* window = nullptr;
};

}  // namespace farm
