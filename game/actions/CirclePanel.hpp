// The action ring: opens over an object of the plot when the player presses it, with the
// object's name, its time left and the Delete and Move buttons; a press on a ready object
// starts a press-and-hold collect instead, which harvests it after one second of holding.
#pragma once

#include <cstdint>

#include "engine/routine/Routine.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/actions/DeleteDialog.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Buildable.hpp"
#include "game/ui/OpenWindows.hpp"
#include "game/ui/Window.hpp"

namespace farm {

class Building;
class Item;
class Plant;

class CirclePanel : public engine::ComponentOf<CirclePanel, Window> {
 public:
  static constexpr const char* kTypeName = "CirclePanel";

  // The single instance.
  static engine::Ref<CirclePanel> instance;

  // How long a ready object must be held, in seconds of frame time.
  static constexpr float kCollectHoldSec = 1.0f;
  // How often the time text is refreshed, in seconds of game time.
  static constexpr float kTimerStepSec = 0.2f;

  engine::Ref<engine::Animator> anim;
  engine::Ref<engine::Button> WaterButton;
  engine::Ref<engine::Button> FertilizeButton;
  engine::Ref<engine::Button> Delete;
  engine::Ref<engine::Button> MoveButton;
  engine::Ref<engine::Text> TimeLeft;
  engine::Ref<engine::Text> NameT;
  engine::Ref<engine::SceneObject> TimeBG;
  // Asks before Delete removes anything.
  engine::Ref<DeleteDialog> ConfirmDelete;
  bool Collecting = false;
  bool CanOpen = true;
  // The ring is taken for an object (also while a collect runs with the window hidden).
  bool isOpen = false;
  bool BlockByWindow = false;
  // Height of the band at the top of the screen (reference pixels) the ring stays below, so
  // that it never covers the HUD's numbers nor runs off the top.
  float keepClearTop = 0.0f;
  // The band on a screen taller than wide, where the HUD takes two rows; 0 keeps keepClearTop.
  float keepClearTopUpright = 0.0f;

  engine::Animator* animator() const override { return anim.get(); }
  void SetAnimator(engine::Animator* value) override {
    anim = engine::Ref<engine::Animator>(value);
  }

  // Takes the ring for the selected object and shows what fits it; frees it.
  void Open() override;
  void Close() override;
  bool OverTheFarm() const override { return false; }
  // A press on an object of the plot.
  void OpenPanel(Buildable* buildable);
  // Starts the press-and-hold collect of `buildable` (the crop of a bed).
  void Collect(Buildable& buildable);
  // Back to the neutral buttons: Delete and Move, no time.
  void ButtonsDisabled();

  Buildable* selectedBuildable() const { return SelectedBuildable.get(); }

  void OnCreate() override;
  void OnFirstFrame() override;
  // A press on the ground (not on the interface, not on an object) frees a shown ring.
  void OnFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("anim", anim);
    v("WaterButton", WaterButton);
    v("FertilizeButton", FertilizeButton);
    v("Delete", Delete);
    v("MoveButton", MoveButton);
    v("TimeLeft", TimeLeft);
    v("NameT", NameT);
    v("TimeBG", TimeBG);
    v("ConfirmDelete", ConfirmDelete);
    v("Collecting", Collecting);
    v("CanOpen", CanOpen);
    v("isOpen", isOpen);
    v("BlockByWindow", BlockByWindow);
    v("keepClearTop", keepClearTop);
    v("keepClearTopUpright", keepClearTopUpright);
  }

 private:
  void ShowCrop(Plant& crop);
  void ShowBuilding(Building& building);
  // A growing animal or working building: the ring with its time left.
  void ShowProduction(Buildable& producer);
  // Puts the ring over the object's screen point, kept whole on the screen.
  void PlaceOver(const Buildable& buildable);
  void DeleteSelected();
  void MoveSelected();

  // Each routine belongs to one taking of the ring and ends once the ring is freed or taken
  // again, so it never writes another object's time nor frees a ring it was not started for.
  engine::Routine CropTimer(engine::Ref<Plant> crop, std::uint64_t opening);
  engine::Routine ProductionTimer(engine::Ref<Buildable> producer, std::uint64_t opening);
  engine::Routine CollectHold(engine::Ref<Buildable> target, std::uint64_t opening);
  bool StillOpenFor(std::uint64_t opening) const { return isOpen && opening_ == opening; }

  void OnCameraMove();
  void OnBuildableMouseUp(Buildable* buildable);
  void AllowOpen();
  void OnCancelBuild(std::int32_t price, bool crystal);
  void OnUnsuccesBuy(Buildable* obj);
  void OnSuccesBuy(Buildable* obj);
  void LeaveForPlacement();
  void OnConfirmBuy(bool toInv, Buildable* obj, std::int32_t price, bool crystal, bool toItem);
  void OnUseItem(engine::Component* sender, Item* item);
  void OnOpenWindow(Window* window);
  void OnCloseWindow(Window* window);
  void RefuseWater();
  void RefuseFertilize();

  engine::Ref<Buildable> SelectedBuildable;
  engine::Ref<engine::Transform> CircleTr;
  // The purchase the player stats refused last, until the next purchase is heard.
  engine::Ref<Buildable> refused_;
  // Counts the takings of the ring.
  std::uint64_t opening_ = 0;
  // The frame of the last taking, so that the press that took the ring does not free it.
  std::int64_t taken_frame_ = -1;
  // The windows open now that keep the ring shut (every window but the ring itself and the
  // bottom buttons' panel).
  OpenWindows blocking_;
  EventSubscriptions events_;
};

}  // namespace farm
