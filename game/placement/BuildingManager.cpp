/*
 * Runs one placement at a time: a copy of a template, or an object already standing, becomes
 * CurrBuilding until it is confirmed or cancelled. A purchase or item event leads to Build, which
 * spawns the copy; OnFrame then turns the pointer state and the last pressed object into a drag,
 * or for a crop into a jump onto a free bed. ConfirmBuild and CancelBuild both end in NullAll,
 * which clears the shared state so that Build accepts the next object. The overloads for saved
 * objects go through the same Build and ConfirmBuild within one call, without waiting for frames.
 */
#include "game/placement/BuildingManager.hpp"

#include "engine/input/Pointer.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/placement/PlayerControllerPC.hpp"
#include "game/placement/Tenth.hpp"
#include "game/ui/ClickWiring.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/CommonLerp.hpp"

namespace farm {

engine::Ref<BuildingManager> BuildingManager::instance;

namespace {

// A button that is not set is skipped, so callers need no check of their own.
void SetButtonShown(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->object().SetActive(shown);
}

}  // namespace

void BuildingManager::OnCreate() {
  instance = engine::Ref<BuildingManager>(this);
}

void BuildingManager::OnDestroyed() {
  events_.Clear();
  // Another manager may have taken `instance` since; its entry must not be wiped by this one going
  // away.
  if (instance.get() == this) instance = nullptr;
}

void BuildingManager::OnFirstFrame() {
  events_.Add(EventsManager::UseItemHandler, this, &BuildingManager::BuildFromItem);
  events_.Add(EventsManager::onConfirmBuy, this, &BuildingManager::SetPrice);
  events_.Add(EventsManager::onSuccesBuy, this, &BuildingManager::HandleSuccesBuy);
  events_.Add(EventsManager::onBuildableMouseDown, this,
              &BuildingManager::HandleBuildableMouseDown);
  if (ConfirmBuildButton) {
    engine::SceneObject& confirm = ConfirmBuildButton->object();
    ConfirmBuildAnim = engine::Ref<CommonAnimator>(confirm.GetComponent<CommonAnimator>());
    ConfirmBuildLerper = engine::Ref<CommonLerp>(confirm.GetComponent<CommonLerp>());
  }
  if (CancelBuildButton) {
    CancelBuildAnim =
        engine::Ref<CommonAnimator>(CancelBuildButton->object().GetComponent<CommonAnimator>());
  }
  WireClick(ConfirmBuildButton.get(), *this, &BuildingManager::ConfirmBuild);
  WireClick(CancelBuildButton.get(), *this, &BuildingManager::CancelBuild);
  WireClick(RotateAnimal.get(), *this, &BuildingManager::RotateCurrentAnimal);
  // Idle until a placement begins: Build and MoveBuildable enable the component again, NullAll
  // disables it.
  SetEnabled(false);
}

// ---- Starting a placement.

Buildable* BuildingManager::Build(Buildable& obj) {
  // A running placement is not replaced: the caller gets null, nothing is spawned, and the stored
  // price stays with the first object.
  if (CurrBuilding) return nullptr;
  // A press made before this placement (a bed looked at in the action ring) chooses nothing
  // for the new object: a crop goes only onto a bed pressed from now on.
  SelectedBuildable = nullptr;
  if (CancelBuildAnim) CancelBuildAnim->Open();

  // Without a main camera the copy appears at the origin.
  engine::Vec3 spawn{};
  if (const engine::Camera* camera = engine::Camera::Main(scene())) {
    // The camera's point on the plot (z = 0), two units toward the viewer.
    const engine::Vec3 eye = camera->transform().position();
    spawn = {eye.x, eye.y, -2};
  }
  engine::SceneObject& made = scene().Copy(obj.object(), nullptr, spawn);
  Buildable* building = made.GetComponent<Buildable>();
  CurrBuilding = engine::Ref<Buildable>(building);
  building->buildableObject = obj.buildableObject;
  if (dynamic_cast<const Plant*>(&obj) == nullptr) {
    if (auto* collider = made.GetComponent<engine::Collider>()) collider->SetTrigger(true);
  }
  building->SetEnabled(false);
  building->CantBuild();
  if (building->type() == Buildable::Type::Animal) {
    isAnimal = true;
    ShowRotate(true);
  } else if (building->type() == Buildable::Type::Plant) {
    building->CantBuild();
    isPlant = true;
  }
  if (ConfirmBuildLerper) ConfirmBuildLerper->SetTarget(&made.transform());
  // A crop is not lifted, because MovePlant gives it an order taken from its bed. With lifted_
  // empty, PutDown later leaves that order alone.
  if (!isPlant) Lift(*building);
  SetEnabled(true);
  return building;
}

// Takes up an object that already stands, so no copy is made. Moving keeps ConfirmBuild from
// announcing it through OnBuilded as if it were new.
void BuildingManager::MoveBuildable(Buildable& buildable) {
  Moving = true;
  CurrBuilding = engine::Ref<Buildable>(&buildable);
  if (ConfirmBuildLerper) ConfirmBuildLerper->SetTarget(&buildable.transform());
  buildable.Move();
  Lift(buildable);
  SetEnabled(true);
  onMoveStarted.Raise(&buildable);
}

// ---- While placing.

bool BuildingManager::PointerWorldPoint(engine::Vec2& point) const {
  const auto* pointer = scene().Service<engine::Pointer>();
  const PlayerControllerPC* controller = PlayerControllerPC::pc.get();
  const engine::Camera* camera = controller != nullptr ? controller->cam() : nullptr;
  // `point` is left untouched on failure, so callers test the result before they read it.
  if (pointer == nullptr || camera == nullptr) return false;
  point = camera->ScreenToWorld(pointer->ScreenPosition());
  return true;
}

void BuildingManager::OnFrame() {
  Buildable* current = CurrBuilding.get();
  if (current == nullptr) return;

  // For crops the confirm button is driven by MovePlant alone.
  if (ConfirmBuildButton && current->type() != Buildable::Type::Plant) {
    // The button is switched only when it disagrees with CanBuilded, not on each frame.
    const bool shown = ConfirmBuildButton->object().activeSelf();
    if (current->CanBuilded && !shown) ShowConfirm(true);
    if (!current->CanBuilded && shown) ShowConfirm(false);
  }

  const auto* pointer = scene().Service<engine::Pointer>();
  PlayerControllerPC* controller = PlayerControllerPC::pc.get();
  if (pointer == nullptr || controller == nullptr) return;

  if (!isPlant) {
    engine::Vec2 p;
    // HandleBuildableMouseDown has to record the press before this runs. A press that hit
    // something else leaves the camera in control and starts no drag.
    if (pointer->WentDown() && SelectedBuildable.get() == current && PointerWorldPoint(p)) {
      // The press landed on the object: it is dragged, the camera stays.
      controller->ChangeCanControl(false);
      // Keeps the grabbed spot under the pointer instead of snapping the object's origin to it.
      // With the object at x = 5 and Tenth giving 4.8, the offset is 0.2; when the pointer reaches
      // 6.1, Move puts the object at 6.3.
      PosOffset = current->transform().position() - engine::Vec3{Tenth(p.x), Tenth(p.y), 0};
    }
    if (pointer->WentUp()) {
      controller->ChangeCanControl(true);
      SelectedBuildable = nullptr;
    }
    // The controller's lost control doubles as the drag flag. It is given back above before this
    // test, so the frame of the release moves nothing more.
    if (pointer->Held() && !controller->CanControl()) Move();
    return;
  }

  // A crop is never dragged: it jumps onto the free bed that was pressed.
  Buildable* selected = SelectedBuildable.get();
  if (pointer->WentDown() && selected != nullptr && selected != current &&
      selected->type() == Buildable::Type::PlantBase) {
    const auto* bed = dynamic_cast<const PlantBase*>(selected);
    if (bed != nullptr && !bed->OccupedBy) MovePlant(*selected);
  }
  // The crop waits in the middle of the view, over whatever bed stands there, and catches
  // presses on the middle of that bed: such a press means the free bed beneath it.
  engine::Vec2 p;
  if (pointer->WentDown() && selected == current && PointerWorldPoint(p)) {
    if (PlantBase* bed = FreeBedAt(p)) MovePlant(*bed);
  }
}

void BuildingManager::Move() {
  Buildable* current = CurrBuilding.get();
  engine::Vec2 p;
  if (current == nullptr || !PointerWorldPoint(p)) return;
  ShowConfirm(current->CanBuilded);
  const engine::Vec3 q = engine::Vec3{Tenth(p.x), Tenth(p.y), 0} + PosOffset;
  // While dragged the object floats at z = -1.
  current->transform().SetPosition({q.x, q.y, -1});
}

// Puts the crop on bed `b` provisionally: the bed is not marked as occupied until ConfirmBuild, so
// pressing another free bed afterwards needs nothing undone.
void BuildingManager::MovePlant(Buildable& b) {
  Buildable* crop = CurrBuilding.get();
  if (crop == nullptr) return;
  SelectedPlantBase = engine::Ref<PlantBase>(dynamic_cast<PlantBase*>(&b));
  crop->transform().SetPosition(b.transform().position());
  engine::SpriteRenderer* crop_renderer = crop->spriteRenderer();
  const engine::SpriteRenderer* bed_renderer = b.spriteRenderer();
  if (crop_renderer != nullptr && bed_renderer != nullptr) {
    // Draws the crop just over its bed: a bed of order 4 gives the crop 5.
    crop_renderer->SetSortingOrder(bed_renderer->sortingOrder() + 1);
  }
  crop->CanBuild();
  ShowConfirm(true);
}

void BuildingManager::RotateCurrentAnimal() {
  if (!isAnimal) return;
  if (auto* animal = dynamic_cast<Animal*>(CurrBuilding.get())) animal->Rotate();
}

// ---- Ending a placement.

void BuildingManager::ConfirmBuild() {
  SetEnabled(false);
  Buildable* current = CurrBuilding.get();
  // With no object left to confirm, the flags and buttons of the placement are still reset.
  if (current == nullptr) {
    NullAll();
    return;
  }
  if (isPlant) {
    auto* crop = dynamic_cast<Plant*>(current);
    PlantBase* bed = SelectedPlantBase.get();
    // Without a chosen bed the crop is confirmed all the same, tied to none; BuildPlant relies on
    // this when it finds no free bed.
    if (crop != nullptr && bed != nullptr) {
      crop->ParentPB = engine::Ref<PlantBase>(bed);
      bed->Occupe(*crop);
    }
  }
  current->CanBuild();
  current->SetBuild();
  // A dragged object ends at z = 0, one confirmed where it was spawned at z = -1, a crop one
  // unit behind its bed.
  current->transform().SetPosition(current->transform().position() + engine::Vec3{0, 0, 1});
  ShowConfirm(false);
  CloseCancel();
  EventsManager::OnConfirmBuild();
  if (!Moving) EventsManager::OnBuilded(current);
  // Comes last, so CurrBuilding is still set while the handlers above run, and a Build called from
  // one of them is refused.
  NullAll();
}

void BuildingManager::CancelBuild() {
  Buildable* current = CurrBuilding.get();
  if (current == nullptr) return;
  current->DeleteBuilding(*current);
  NullAll();
  // Raised after NullAll, so a handler can start the next placement at once. NullAll does not
  // touch Price and Cryst, which therefore still hold the values to report.
  EventsManager::OnCancelBuild(Price, Cryst);
}

// Must be paired with PutDown: lifting the same object twice in a row would save
// kDraggedSortingOrder as its own order and leave it drawn there for good.
void BuildingManager::Lift(Buildable& buildable) {
  engine::SpriteRenderer* renderer = buildable.spriteRenderer();
  if (renderer == nullptr) return;
  lifted_ = engine::Ref<engine::SpriteRenderer>(renderer);
  lifted_order_ = renderer->sortingOrder();
  renderer->SetSortingOrder(kDraggedSortingOrder);
}

void BuildingManager::PutDown() {
  if (engine::SpriteRenderer* renderer = lifted_.get()) renderer->SetSortingOrder(lifted_order_);
  lifted_ = nullptr;
}

// Returns to the idle state from any point, also when no placement runs: PutDown does nothing
// without a lifted renderer, and the buttons are simply hidden again.
void BuildingManager::NullAll() {
  PutDown();
  isPlant = false;
  isAnimal = false;
  Moving = false;
  ShowRotate(false);
  SelectedBuildable = nullptr;
  SelectedPlantBase = nullptr;
  CurrBuilding = nullptr;
  ShowConfirm(false);
  CloseCancel();
  // Sends the confirm button's follower back to its default target, so that it stops following the
  // finished object.
  if (ConfirmBuildLerper) ConfirmBuildLerper->SetTarget(DefTrCormf.get());
  SetEnabled(false);
}

void BuildingManager::SetPrice(bool toInv, Buildable* /*buildable*/, std::int32_t price,
                               bool crystal, bool /*toItem*/) {
  // With `toInv` set the stored price stays as it was; only the other purchases are remembered for
  // CancelBuild.
  if (toInv) return;
  Price = price;
  Cryst = crystal;
}

// ---- Event handlers.

void BuildingManager::HandleSuccesBuy(Buildable* obj) {
  if (obj != nullptr) Build(*obj);
}

void BuildingManager::BuildFromItem(engine::Component* /*sender*/, Item* item) {
  if (item == nullptr || item->buildable == nullptr) return;
  // The item was paid for when it was bought: cancelling this placement refunds nothing, and
  // must not pay back the price of an earlier purchase.
  if (Build(*item->buildable) != nullptr) {
    // Cleared only when Build accepted the item. If it refused, another placement is running and
    // the price still belongs to that one.
    Price = 0;
    Cryst = false;
  }
}

// Only remembers the press; OnFrame decides whether it means a drag, a bed for the crop or
// nothing.
void BuildingManager::HandleBuildableMouseDown(Buildable* buildable) {
  SelectedBuildable = engine::Ref<Buildable>(buildable);
}

// ---- Rebuilding saved objects.

void BuildingManager::PlaceAndConfirm(engine::Vec2 pos) {
  // The depth is -1 because ConfirmBuild adds 1: an object saved at (3, 4) ends at (3, 4, 0),
  // while the spawn depth of -2 would leave it at -1. CurrBuilding must be set, so this is called
  // only after a successful Build.
  CurrBuilding->transform().SetPosition({pos.x, pos.y, -1});
  ConfirmBuild();
}

// False means that another placement was open and nothing was spawned.
bool BuildingManager::Build(Buildable& b, engine::Vec2 pos) {
  if (Build(b) == nullptr) return false;
  PlaceAndConfirm(pos);
  return true;
}

bool BuildingManager::Build(Buildable& b, engine::Vec2 pos, engine::DateTime buildedTime,
                            engine::DateTime EndTime) {
  // The template is tested before Build, which would otherwise spawn a copy of the wrong kind and
  // leave it as the running placement.
  if (dynamic_cast<const Building*>(&b) == nullptr) return false;
  auto* building = dynamic_cast<Building*>(Build(b));
  if (building == nullptr) return false;
  // The saved times go in before PlaceAndConfirm, because confirming calls SetBuild and raises
  // OnBuilded, whose handlers get this object.
  building->Init(buildedTime, EndTime, b.objectName());
  PlaceAndConfirm(pos);
  return true;
}

bool BuildingManager::BuildPlant(Buildable& b, engine::Vec2 ppos, engine::DateTime plantedTime,
                                 engine::DateTime endTime, engine::DateTime TimeLeftDT,
                                 engine::DateTime sproutTime, engine::DateTime matureTime,
                                 engine::DateTime dryTime, const std::string& name) {
  if (dynamic_cast<const Plant*>(&b) == nullptr) return false;
  auto* crop = dynamic_cast<Plant*>(Build(b));
  if (crop == nullptr) return false;
  // PlantInit takes sproutTime before TimeLeftDT, the reverse of this method's own parameters. All
  // six times share one type, so a swapped pair would still compile.
  crop->PlantInit(plantedTime, endTime, sproutTime, TimeLeftDT, matureTime, dryTime, name);
  // The bed is looked up in the scene, so beds have to be rebuilt before the crops that stand on
  // them. MovePlant then sets SelectedPlantBase, which ConfirmBuild needs to tie the two together.
  if (PlantBase* bed = FreeBedAt(ppos)) {
    MovePlant(*bed);
    ConfirmBuild();
  } else {
    // No free bed at the saved point: keep the crop where it stood rather than lose it.
    PlaceAndConfirm(ppos);
  }
  return true;
}

bool BuildingManager::BuildAnimal(Buildable& b, engine::Vec2 pos, engine::DateTime buildedTime,
                                  engine::DateTime endTime, bool Rotated) {
  if (dynamic_cast<const Animal*>(&b) == nullptr) return false;
  auto* animal = dynamic_cast<Animal*>(Build(b));
  if (animal == nullptr) return false;
  // As with buildings, the saved state is loaded before the confirmation announces the animal.
  animal->Load(Rotated, buildedTime, endTime);
  PlaceAndConfirm(pos);
  return true;
}

// Finds the first unoccupied bed under `point`; null when there is none or the scene has no
// physics service. Occupied beds are passed over, so where two beds overlap the free one is still
// found.
PlantBase* BuildingManager::FreeBedAt(engine::Vec2 point) const {
  const auto* physics = scene().Service<engine::PhysicsWorld>();
  if (physics == nullptr) return nullptr;
  // Every collider containing the point, so that a crop or another object standing over the
  // bed cannot hide it.
  for (engine::Collider* collider : physics->OverlapPoint(scene(), point)) {
    auto* bed = collider->object().GetComponent<PlantBase>();
    if (bed != nullptr && !bed->OccupedBy) return bed;
  }
  return nullptr;
}

// ---- Buttons.

void BuildingManager::ShowConfirm(bool shown) {
  SetButtonShown(ConfirmBuildButton, shown);
}

void BuildingManager::ShowRotate(bool shown) {
  SetButtonShown(RotateAnimal, shown);
}

void BuildingManager::CloseCancel() {
  if (CancelBuildAnim) CancelBuildAnim->Close();
}

}  // namespace farm
