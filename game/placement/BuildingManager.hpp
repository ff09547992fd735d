// The placement controller of the farm: turns a bought template (or one taken from the
// inventory) into an object near the centre of the view, lets the player drag it (a crop is
// dropped onto a free bed), then fixes it on the plot or discards it; also moves placed objects
// and rebuilds saved ones for the loader.
#pragma once

#include <cstdint>
#include <string>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Transform.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Event.hpp"
#include "game/core/EventHandler.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/CommonLerp.hpp"

namespace farm {

class Item;

class BuildingManager : public engine::ComponentOf<BuildingManager> {
 public:
  static constexpr const char* kTypeName = "BuildingManager";

  // The single instance.
  static engine::Ref<BuildingManager> instance;

  // Raised when a placed object starts to move (the move ends with onConfirmBuild); the shop
  // keeps its button disabled meanwhile.
  using MoveStarted = EventHandler<struct MoveStartedTag, Buildable* /*buildable*/>;
  static inline constinit Event<MoveStarted> onMoveStarted{};

  // Set in the scene.
  engine::Ref<engine::Button> ConfirmBuildButton;
  engine::Ref<engine::Button> CancelBuildButton;
  engine::Ref<engine::Button> RotateAnimal;
  // Where the confirm button rests while nothing is being placed.
  engine::Ref<engine::Transform> DefTrCormf;

  // Starts placing a new object made from template `obj`; ignored while a placement or a move
  // runs. Returns the new object, or none when nothing started.
  Buildable* Build(Buildable& obj);
  // Starts moving an object that stands on the plot.
  void MoveBuildable(Buildable& buildable);
  // Fixes the object on the plot and returns to idle.
  void ConfirmBuild();
  // Discards a new object, returns to idle and reports the refund.
  void CancelBuild();
  // Remembers the price of a purchase made for placement (not one into the inventory).
  void SetPrice(bool toInv, Buildable* buildable, std::int32_t price, bool crystal, bool toItem);
  // Puts the crop being placed onto bed `b`.
  void MovePlant(Buildable& b);
  // Drag step.
  void Move();
  // Returns to idle.
  void NullAll();

  // Rebuilding saved objects (the loader; no pointer involved). Each ends confirmed, as if
  // the player had placed it. They return false, and leave nothing behind, when the controller
  // is busy or the template is not of the class the record needs.
  bool Build(Buildable& b, engine::Vec2 pos);
  bool Build(Buildable& b, engine::Vec2 pos, engine::DateTime buildedTime,
             engine::DateTime EndTime);
  bool BuildPlant(Buildable& b, engine::Vec2 ppos, engine::DateTime plantedTime,
                  engine::DateTime endTime, engine::DateTime TimeLeftDT,
                  engine::DateTime sproutTime, engine::DateTime matureTime,
                  engine::DateTime dryTime, const std::string& name);
  bool BuildAnimal(Buildable& b, engine::Vec2 pos, engine::DateTime buildedTime,
                   engine::DateTime endTime, bool Rotated);

  // What the controller holds, for the parts and tests that look at it.
  Buildable* currentBuilding() const { return CurrBuilding.get(); }
  Buildable* selectedBuildable() const { return SelectedBuildable.get(); }
  std::int32_t price() const { return Price; }
  bool crystal() const { return Cryst; }
  bool placingPlant() const { return isPlant; }
  bool placingAnimal() const { return isAnimal; }
  bool moving() const { return Moving; }
  engine::Vec3 posOffset() const { return PosOffset; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  template <class V>
  void Fields(V& v) {
    v("ConfirmBuildButton", ConfirmBuildButton);
    v("CancelBuildButton", CancelBuildButton);
    v("RotateAnimal", RotateAnimal);
    v("DefTrCormf", DefTrCormf);
    v("CurrBuilding", CurrBuilding);
    v("SelectedBuildable", SelectedBuildable);
    v("SelectedPlantBase", SelectedPlantBase);
    v("ConfirmBuildAnim", ConfirmBuildAnim);
    v("CancelBuildAnim", CancelBuildAnim);
    v("ConfirmBuildLerper", ConfirmBuildLerper);
  }

 private:
  void BuildFromItem(engine::Component* sender, Item* item);
  void HandleSuccesBuy(Buildable* obj);
  void HandleBuildableMouseDown(Buildable* buildable);
  void RotateCurrentAnimal();
  // The loader's common ending: the new object at (pos, -1), then confirmed.
  void PlaceAndConfirm(engine::Vec2 pos);
  PlantBase* FreeBedAt(engine::Vec2 point) const;
  void ShowConfirm(bool shown);
  void ShowRotate(bool shown);
  void CloseCancel();
  bool PointerWorldPoint(engine::Vec2& point) const;
  // The object being placed or moved is drawn above everything of the plot (scenery, ready
  // marks) until it is put down again, with the order it had.
  void Lift(Buildable& buildable);
  void PutDown();

  static constexpr std::int32_t kDraggedSortingOrder = 50;

  engine::Ref<engine::SpriteRenderer> lifted_;
  std::int32_t lifted_order_ = 0;
  engine::Ref<Buildable> CurrBuilding;
  engine::Ref<Buildable> SelectedBuildable;
  engine::Ref<PlantBase> SelectedPlantBase;
  engine::Vec3 PosOffset{};
  engine::Ref<CommonAnimator> ConfirmBuildAnim;
  engine::Ref<CommonAnimator> CancelBuildAnim;
  engine::Ref<CommonLerp> ConfirmBuildLerper;
  std::int32_t Price = 0;
  bool Cryst = false;
  bool isPlant = false;
  bool isAnimal = false;
  bool Moving = false;
  EventSubscriptions events_;
};

}  // namespace farm
