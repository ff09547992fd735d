#include "game/actions/CirclePanel.hpp"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/input/Pointer.hpp"
#include "engine/platform/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/time/Culture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/actions/DeleteDialog.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/placement/Raycaster.hpp"
#include "game/progression/Notification.hpp"
#include "game/ui/ClickWiring.hpp"
#include "game/ui/CommonAnimator.hpp"

namespace farm {

engine::Ref<CirclePanel> CirclePanel::instance;

namespace {

bool Blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
}

// The name a player reads: the object's own, else its shop entry's.
std::string DisplayName(const Buildable& b) {
  if (!Blank(b.objectName())) return b.objectName();
  return b.buildableObject != nullptr ? b.buildableObject->Name : std::string();
}

void Show(engine::SceneObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}
void Show(const engine::Ref<engine::Button>& button, bool shown) {
  if (button) button->object().SetActive(shown);
}

// Said when a greyed Water or Fertilize is pressed.
constexpr const char* kNoWater = "Полив пока недоступен";
constexpr const char* kNoFertilizer = "Удобрения пока недоступны";
const engine::Color kNoticeYellow{1.0f, 0.85f, 0.3f, 1.0f};

// The time left of a building or an animal, held as a date after the zero date; none for the
// other kinds.
std::optional<engine::DateTime> ProductionTimeLeft(const Buildable& b) {
  if (const auto* building = dynamic_cast<const Building*>(&b)) return building->TimeLeftDT;
  if (const auto* animal = dynamic_cast<const Animal*>(&b)) return animal->TimeLeftDT;
  return std::nullopt;
}

// The crop a bed holds, or none.
Plant* CropOf(Buildable& b) {
  auto* bed = dynamic_cast<PlantBase*>(&b);
  return bed != nullptr ? bed->OccupedBy.get() : nullptr;
}

}  // namespace

void CirclePanel::OnCreate() {
  instance = engine::Ref<CirclePanel>(this);
}

void CirclePanel::OnDestroyed() {
  events_.Clear();
  if (instance.get() == this) instance = nullptr;
}

void CirclePanel::OnFirstFrame() {
  ButtonsDisabled();
  events_.Add(EventsManager::onCameraMove, this, &CirclePanel::Close);
  events_.Add(EventsManager::onBuildableMouseDown, this, &CirclePanel::OpenPanel);
  events_.Add(EventsManager::onBuildableMouseUp, this, &CirclePanel::OnBuildableMouseUp);
  events_.Add(EventsManager::onCameraMove, this, &CirclePanel::OnCameraMove);
  events_.Add(EventsManager::onConfirmBuild, this, &CirclePanel::AllowOpen);
  events_.Add(EventsManager::UseItemHandler, this, &CirclePanel::OnUseItem);
  events_.Add(EventsManager::onConfirmBuy, this, &CirclePanel::OnConfirmBuy);
  events_.Add(EventsManager::onCancelBuild, this, &CirclePanel::OnCancelBuild);
  // A refused purchase starts no placement, so nothing else would let the ring open again.
  events_.Add(EventsManager::onUnsuccesBuy, this, &CirclePanel::OnUnsuccesBuy);
  events_.Add(EventsManager::onSuccesBuy, this, &CirclePanel::OnSuccesBuy);
  events_.Add(EventsManager::OpenWindowHandler, this, &CirclePanel::OnOpenWindow);
  events_.Add(EventsManager::CloseWindowHandler, this, &CirclePanel::OnCloseWindow);
  CircleTr = engine::Ref<engine::Transform>(&transform());
  WireClick(Delete.get(), *this, &CirclePanel::DeleteSelected);
  WireClick(MoveButton.get(), *this, &CirclePanel::MoveSelected);
  if (WaterButton)
    WaterButton->AddRefusedClick([self = engine::Ref<CirclePanel>(this)] {
      if (CirclePanel* ring = self.get()) ring->RefuseWater();
    });
  if (FertilizeButton)
    FertilizeButton->AddRefusedClick([self = engine::Ref<CirclePanel>(this)] {
      if (CirclePanel* ring = self.get()) ring->RefuseFertilize();
    });
}

void CirclePanel::OnFrame() {
  // Only a press can close the ring from here.
  if (!isOpen || Collecting || taken_frame_ == scene().time().frame) {
    TickIdle();
    return;
  }
  const engine::Pointer* pointer = scene().Service<engine::Pointer>();
  if (pointer == nullptr || !pointer->WentDown()) {
    TickIdle();
    return;
  }
  // A press on the ring's own buttons, or on any other control, leaves it to them; a press on
  // an object was handled by OpenPanel in this frame's pointer step.
  const engine::SceneObject* hit = Raycaster::GetObjectFromRay(scene(), pointer->ScreenPosition());
  if (hit != nullptr && Raycaster::FirstHitIsWidget()) return;
  Close();
}

void CirclePanel::RefuseWater() {
  Notification::AddNotification(kNoWater, kNoticeYellow);
}

void CirclePanel::RefuseFertilize() {
  Notification::AddNotification(kNoFertilizer, kNoticeYellow);
}

// ---- Taking and freeing the ring.

void CirclePanel::OpenPanel(Buildable* buildable) {
  if (buildable == nullptr || Collecting || !CanOpen || BlockByWindow) return;
  if (isOpen) {
    // A second press frees the shown ring: on its own object that is all, on another object
    // the ring is taken for that one instead.
    // A crop and its bed count as one.
    Buildable* shown = SelectedBuildable.get();
    const bool same = shown == buildable || (shown != nullptr && CropOf(*shown) == buildable) ||
                      (shown != nullptr && CropOf(*buildable) == shown);
    Close();
    if (same) {
      taken_frame_ = scene().time().frame;
      return;
    }
  }
  SelectedBuildable = engine::Ref<Buildable>(buildable);
  Open();
}

void CirclePanel::Open() {
  if (isOpen) return;
  Buildable* selected = SelectedBuildable.get();
  if (selected == nullptr) return;
  isOpen = true;
  ++opening_;
  taken_frame_ = scene().time().frame;
  PlaceOver(*selected);
  if (NameT) NameT->text = DisplayName(*selected);

  switch (selected->type()) {
    case Buildable::Type::Plant:
      if (auto* crop = dynamic_cast<Plant*>(selected)) {
        ShowCrop(*crop);
      } else {
        Window::Open();
      }
      break;
    case Buildable::Type::Building:
      if (auto* building = dynamic_cast<Building*>(selected)) {
        ShowBuilding(*building);
      } else {
        Window::Open();
      }
      break;
    case Buildable::Type::Animal:
      if (selected->Ready()) {
        Collect(*selected);
      } else {
        ShowProduction(*selected);
      }
      break;
    case Buildable::Type::PlantBase:
      if (Plant* crop = CropOf(*selected)) {
        ShowCrop(*crop);
      } else {
        Window::Open();
      }
      break;
    case Buildable::Type::Decoration:
      // Decorations and trees have nothing to time or collect: name, Delete and Move.
      Window::Open();
      break;
  }
}

void CirclePanel::Close() {
  ButtonsDisabled();
  SelectedBuildable = nullptr;
  Window::Close();
  isOpen = false;
}

void CirclePanel::ButtonsDisabled() {
  Show(WaterButton, false);
  Show(FertilizeButton, false);
  Show(MoveButton, true);
  Show(TimeBG.get(), false);
}

void CirclePanel::ShowCrop(Plant& crop) {
  Show(MoveButton, false);
  if (crop.Ready()) {
    Collect(*SelectedBuildable);
    return;
  }
  if (NameT) NameT->text = DisplayName(crop);
  Show(TimeBG.get(), true);
  StartRoutine(CropTimer(engine::Ref<Plant>(&crop), opening_));
  // Shown so the player sees what a growing crop offers; the game has no watering and no
  // booster to spend on it yet, so neither can be pressed.
  for (const auto* button : {&WaterButton, &FertilizeButton}) {
    if (*button) (*button)->interactable = false;
    Show(*button, true);
  }
  Window::Open();
}

void CirclePanel::ShowBuilding(Building& building) {
  // A ready building is held like a ready animal: it pays and starts over.
  if (building.Ready()) {
    Collect(building);
    return;
  }
  ShowProduction(building);
}

void CirclePanel::ShowProduction(Buildable& producer) {
  Window::Open();
  Show(TimeBG.get(), true);
  StartRoutine(ProductionTimer(engine::Ref<Buildable>(&producer), opening_));
}

void CirclePanel::PlaceOver(const Buildable& buildable) {
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr || !CircleTr) return;
  const engine::Vec3 s = camera->WorldToScreen(buildable.transform().position());
  engine::Vec2 at{s.x, s.y};
  // Near an edge of the screen the ring moves inward so that all of it can be read and pressed.
  const auto* own = object().GetComponent<engine::RectTransform>();
  const engine::Canvas* canvas = engine::Canvas::Of(object());
  if (own != nullptr && canvas != nullptr) {
    const engine::ScreenRect ring = own->rect();
    const engine::ScreenRect screen = canvas->rect();
    const auto keep = [](float v, float lo, float hi) {
      return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2;
    };
    at.x = keep(at.x, screen.x + ring.w / 2, screen.right() - ring.w / 2);
    const float band =
        canvas->portrait() && keepClearTopUpright > 0 ? keepClearTopUpright : keepClearTop;
    const float top = screen.y + band * canvas->scaleFactor();
    at.y = keep(at.y, top + ring.h / 2, screen.bottom() - ring.h / 2);
  }
  const engine::Vec3 was = CircleTr->position();
  CircleTr->SetPosition({at.x, at.y, was.z});
}

// ---- Press-and-hold collect.

void CirclePanel::Collect(Buildable& buildable) {
  PlaceOver(buildable);
  Collecting = true;
  Buildable* target = &buildable;
  if (dynamic_cast<PlantBase*>(&buildable) != nullptr) target = CropOf(buildable);
  StartRoutine(CollectHold(engine::Ref<Buildable>(target), opening_));
}

engine::Routine CirclePanel::CollectHold(engine::Ref<Buildable> target, std::uint64_t opening) {
  if (anim) anim->SetBool("Collect", true);
  float left = kCollectHoldSec;
  bool harvest = false;
  // The time is taken before each wait and tested after it: once it is used up the harvest
  // happens even if the pointer went up during that last frame.
  while (Collecting && StillOpenFor(opening)) {
    left -= scene().delta();
    co_await engine::NextFrame();
    if (left <= 0) {
      harvest = true;
      break;
    }
  }
  if (harvest) {
    if (Buildable* b = target.get()) b->Collect();
  }
  // The hold is over. A harvested crop is gone before the pointer goes up, so no release would
  // ever be reported for it, and a collect left running would refuse every later press.
  Collecting = false;
  if (anim) anim->SetBool("Collect", false);
  if (StillOpenFor(opening)) Close();
}

// ---- Time texts.

engine::Routine CirclePanel::CropTimer(engine::Ref<Plant> crop, std::uint64_t opening) {
  while (StillOpenFor(opening)) {
    const Plant* p = crop.get();
    // A crop that ripened (or went) frees the ring, so the next press collects it.
    if (p == nullptr || p->Ready()) {
      Close();
      co_return;
    }
    if (TimeLeft) TimeLeft->text = p->TimeLeftTXT;
    co_await engine::Seconds{kTimerStepSec};
  }
}

engine::Routine CirclePanel::ProductionTimer(engine::Ref<Buildable> producer,
                                             std::uint64_t opening) {
  while (StillOpenFor(opening)) {
    const Buildable* b = producer.get();
    // A producer that finished frees the ring like a ripe crop: the next press collects it.
    const std::optional<engine::DateTime> left =
        b != nullptr ? ProductionTimeLeft(*b) : std::nullopt;
    if (!left || b->Ready()) {
      Close();
      co_return;
    }
    if (TimeLeft) TimeLeft->text = engine::Culture::Current().FormatLongTime(*left);
    co_await engine::Seconds{kTimerStepSec};
  }
}

// ---- Buttons.

void CirclePanel::DeleteSelected() {
  Buildable* target = SelectedBuildable.get();
  // On a bed with a crop the crop goes and the bed stays.
  if (target != nullptr) {
    if (Plant* crop = CropOf(*target)) target = crop;
  }
  const std::string name = target != nullptr ? DisplayName(*target) : std::string();
  Close();
  if (target == nullptr) return;
  // Nothing is removed before the player says so: a crop or a building is gone for good.
  if (DeleteDialog* dialog = ConfirmDelete.get()) {
    dialog->Ask(*target, name);
  } else {
    target->DeleteBuilding(*target);
  }
}

void CirclePanel::MoveSelected() {
  Buildable* selected = SelectedBuildable.get();
  BuildingManager* placement = BuildingManager::instance.get();
  if (selected == nullptr || placement == nullptr || placement->currentBuilding() != nullptr) {
    return;
  }
  // Crops never move, and a bed keeps its crop where it is.
  if (selected->type() == Buildable::Type::Plant || CropOf(*selected) != nullptr) return;
  placement->MoveBuildable(*selected);
  Close();
  CanOpen = false;
}

// ---- Event handlers.

void CirclePanel::OnCameraMove() {
  Collecting = false;
}

void CirclePanel::OnBuildableMouseUp(Buildable* /*buildable*/) {
  Collecting = false;
}

void CirclePanel::AllowOpen() {
  CanOpen = true;
}

void CirclePanel::OnCancelBuild(std::int32_t /*price*/, bool /*crystal*/) {
  CanOpen = true;
}

// The player stats answer a purchase inside its onConfirmBuy raise, so the refusal comes after
// the ring heard the purchase, or before it when the stats subscribed first; either way a
// refused purchase leaves the ring free to open. A placement starts only at onSuccesBuy.
void CirclePanel::OnUnsuccesBuy(Buildable* obj) {
  CanOpen = true;
  refused_ = engine::Ref<Buildable>(obj);
}

void CirclePanel::OnSuccesBuy(Buildable* /*obj*/) {
  CanOpen = false;
  refused_ = nullptr;
  LeaveForPlacement();
}

// A placement has started: a ring still shown for another object goes, so that its Move cannot
// take the placement controller away from the new object.
void CirclePanel::LeaveForPlacement() {
  if (isOpen && !Collecting) Close();
}

void CirclePanel::OnConfirmBuy(bool toInv, Buildable* obj, std::int32_t /*price*/, bool /*crystal*/,
                               bool /*toItem*/) {
  const bool already_refused = obj != nullptr && refused_.get() == obj;
  refused_ = nullptr;
  if (!toInv && !already_refused) CanOpen = false;
}

void CirclePanel::OnUseItem(engine::Component* /*sender*/, Item* item) {
  if (item == nullptr) return;
  // Every item used leaves its line in the log: its record's name, or for an object bought
  // into the inventory (an item made at run time) the name it shows.
  engine::Log::Line(item->name().empty() ? item->Name : item->name());
  if (item->type != Item::Type::FromShop) return;
  CanOpen = false;
  LeaveForPlacement();
}

namespace {

// Windows over the farm keep the ring shut, and so do the placement's buttons while they show.
bool KeepsRingShut(const Window* window, const CirclePanel* ring) {
  return window != nullptr && window != ring &&
         (window->OverTheFarm() || dynamic_cast<const CommonAnimator*>(window) != nullptr);
}

}  // namespace

// Any window over the farm frees the ring (also during a collect) and keeps it shut until the
// last such window has closed, so nothing is pressed through a window.
void CirclePanel::OnOpenWindow(Window* window) {
  if (!KeepsRingShut(window, this)) return;
  blocking_.Opened(*window);
  BlockByWindow = true;
  if (isOpen) {
    Collecting = false;
    Close();
  }
}

void CirclePanel::OnCloseWindow(Window* window) {
  if (!KeepsRingShut(window, this)) return;
  blocking_.Closed(window);
  BlockByWindow = !blocking_.empty();
}

}  // namespace farm
