/*
 * Leads a new player through the first tasks one step at a time, with a text and an arrow at the
 * control or plot object to use next. Game events reach the handlers, which report a GuideAction
 * to Did; if steps_ accepts it, Keep stores a finished guide and ShowStep sets up the text, the
 * targets and the ticking. While a step shows, OnFrame tries its targets in order and points at
 * the first one available. OnGameLoaded starts the guide for a fresh game, and a flag in the
 * preferences keeps it from starting again once it is over.
 */
#include "game/ui/FirstStartGuide.hpp"

#include <array>

#include "engine/platform/Preferences.hpp"
#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "game/actions/CirclePanel.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/persistence/SaveManager.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/shop/BuyWindow.hpp"
#include "game/shop/ShopWindow.hpp"
#include "game/shop/SubSectionButton.hpp"
#include "game/tasks/TasksWindow.hpp"
#include "game/ui/ClickWiring.hpp"

namespace farm {

namespace {

// Targets that are objects of the plot rather than controls.
constexpr const char* kPlaced = "@placed";  // the object being placed
constexpr const char* kFreeBed = "@bed";    // a free bed, while a crop is being placed
constexpr const char* kCrop = "@crop";      // the wheat on the plot

// These name scene objects by the tail of their path, as PathEndsWith compares it; a longer tail
// narrows the match.
constexpr const char* kShop = "ShopB";
constexpr const char* kUnfold = "DownButtons/UnfoldB";
constexpr const char* kPlants = "SectionPlants";
constexpr const char* kBeds = "SubBeds";
constexpr const char* kCrops = "SubCrops";
constexpr const char* kBuy = "BuyWindow/Panel/Box/OkB";
constexpr const char* kConfirm = "ConfirmBuild";

// The targets after the first are fallbacks: if the shop's controls are inactive, the arrow goes
// to ShopB, and if that is inactive too, to the button that unfolds the panel.
struct StepLook {
  const char* text;
  std::vector<const char*> targets;  // most specific first
};

// The step's number is the index, so the rows must stay in the order of GuideStep. The table is
// static, which keeps the returned reference valid after the call.
const StepLook& LookOf(GuideStep step) {
  static const std::array<StepLook, kGuideSteps> looks = {{
      {"Откройте магазин", {kShop, kUnfold}},
      {"Выберите «Растения» → «Грядки»", {kBeds, kPlants, kShop, kUnfold}},
      {"Выберите грядку", {"BuyBedEntry", kBeds, kPlants, kShop, kUnfold}},
      {"Нажмите «Купить»", {kBuy, "BuyBedEntry", kBeds, kPlants, kShop, kUnfold}},
      {"Перетащите грядку на свободное место и нажмите зелёную галочку", {kConfirm, kPlaced}},
      {"Посадите пшеницу: «Растения» → «Культуры», купите её и нажмите на грядку",
       {kConfirm, kFreeBed, kBuy, "BuyWheatEntry", kCrops, kPlants, kShop, kUnfold}},
      {"Пшеница растёт. Созреет через ", {kCrop}},
      {"Пшеница созрела! Нажмите на неё и держите, чтобы собрать урожай", {kCrop}},
      {"Это задания: соберите урожай и получите приз. Откройте их", {"TasksOpenB", kUnfold}},
  }};
  return looks[static_cast<std::size_t>(step)];
}

// Whether `full` (an object's path) is `path` or ends with "/" and `path`.
bool PathEndsWith(const std::string& full, const std::string& path) {
  // The character before the tail must be a slash: "HUD/ShopB" matches "ShopB", while
  // "HUD/BigShopB" does not. The size test comes first so that the subtractions cannot wrap
  // around.
  if (full == path) return true;
  return full.size() > path.size() &&
         full.compare(full.size() - path.size(), path.size(), path) == 0 &&
         full[full.size() - path.size() - 1] == '/';
}

// The windows the guide leads through; any other window over the farm hides it.
bool OnTheRoad(const Window* window) {
  // The window must not be null, which OnOpenWindow checks before the call. A window that does not
  // stand over the farm, such as the bottom panel, never hides the guide.
  return !window->OverTheFarm() || dynamic_cast<const ShopWindow*>(window) != nullptr ||
         dynamic_cast<const BuyWindow*>(window) != nullptr;
}

}  // namespace

void FirstStartGuide::OnFirstFrame() {
  WireClick(SkipB.get(), *this, &FirstStartGuide::Skip);
  events_.Add(EventsManager::GameLoadedHandler, this, &FirstStartGuide::OnGameLoaded);
  events_.Add(EventsManager::onOpenShop, this, &FirstStartGuide::OnOpenShop);
  events_.Add(EventsManager::onSubSectionButtonClick, this, &FirstStartGuide::OnSubSection);
  events_.Add(EventsManager::onBuy, this, &FirstStartGuide::OnBuy);
  events_.Add(EventsManager::onSuccesBuy, this, &FirstStartGuide::OnSuccesBuy);
  events_.Add(EventsManager::onBuilded, this, &FirstStartGuide::OnBuilded);
  events_.Add(EventsManager::onCollected, this, &FirstStartGuide::OnCollected);
  events_.Add(EventsManager::OpenWindowHandler, this, &FirstStartGuide::OnOpenWindow);
  events_.Add(EventsManager::CloseWindowHandler, this, &FirstStartGuide::OnCloseWindow);
  events_.Add(EventsManager::onSectionButtonClick, this, &FirstStartGuide::OnSection);
  // A guide finished or skipped at an earlier start stays so.
  const engine::Preferences* prefs = scene().Service<engine::Preferences>();
  // Without the service or a stored value the guide counts as not done.
  if (prefs != nullptr && prefs->GetInt(kDoneKey, 0) != 0) steps_.Skip();
  // With no step running, this hides the box and the arrow and stops the ticks until Begin.
  ShowStep();
}

void FirstStartGuide::OnDestroyed() {
  // The subscriptions name this object as their receiver, so they must not outlast it.
  events_.Clear();
}

// Only a game that starts with nothing saved is a first start.
void FirstStartGuide::OnGameLoaded() {
  const auto& saves = scene().ComponentsOfType<SaveManager>();
  // With no save manager in the scene the guide does not start.
  if (!saves.empty() && saves.front()->freshGame()) Begin();
}

void FirstStartGuide::Begin() {
  // A guide that is running or over is left alone, so a second call cannot throw the player back
  // to the first step.
  if (steps_.finished() || steps_.current()) return;
  steps_.Start();
  ShowStep();
}

void FirstStartGuide::OnOpenShop() {
  Did(GuideAction::Shop);
}

void FirstStartGuide::OnSubSection(SubSectionButton* button) {
  LookAgain();
  // The same event comes from every subsection button, so the button is told by its path.
  if (button != nullptr && PathEndsWith(button->object().Path(), kBeds)) Did(GuideAction::Beds);
}

void FirstStartGuide::OnBuy(Buildable* buildable, const engine::Sprite* /*sprite*/,
                            std::int32_t /*price*/, bool /*crystal*/) {
  // Choosing a bed and paying for it are separate steps: this event reports the choice,
  // OnSuccesBuy the purchase.
  if (buildable != nullptr && buildable->type() == Buildable::Type::PlantBase) {
    Did(GuideAction::Bed);
  }
}

void FirstStartGuide::OnSuccesBuy(Buildable* buildable) {
  if (buildable != nullptr && buildable->type() == Buildable::Type::PlantBase) {
    Did(GuideAction::Buy);
  }
}

void FirstStartGuide::OnBuilded(Buildable* buildable) {
  if (buildable == nullptr) return;
  // One event serves two steps, told apart by the type of what was built. For the wheat step the
  // type alone is compared, not the kind of plant.
  if (buildable->type() == Buildable::Type::PlantBase) Did(GuideAction::Place);
  if (buildable->type() == Buildable::Type::Plant) Did(GuideAction::Wheat);
}

void FirstStartGuide::OnCollected(Buildable* buildable) {
  if (buildable != nullptr && buildable->type() == Buildable::Type::Plant) {
    Did(GuideAction::Harvest);
  }
}

void FirstStartGuide::OnOpenWindow(Window* window) {
  LookAgain();
  if (window != nullptr && !OnTheRoad(window)) {
    off_road_.Opened(*window);
    ShowStep();
  }
  // Only the last step leads to the tasks: opened earlier, they end nothing.
  if (dynamic_cast<const TasksWindow*>(window) != nullptr && steps_.current() == GuideStep::Tasks) {
    Did(GuideAction::Tasks);
  }
}

void FirstStartGuide::OnCloseWindow(Window* window) {
  LookAgain();
  if (off_road_.Closed(window)) ShowStep();
}

void FirstStartGuide::OnSection(SectionButton* /*button*/) {
  LookAgain();
}

void FirstStartGuide::Skip() {
  // Must come before Keep, which writes the flag only for a finished guide.
  steps_.Skip();
  Keep();
  ShowStep();
}

void FirstStartGuide::Did(GuideAction action) {
  // Handlers report whatever happens, at any step; an action that steps_ does not accept changes
  // neither the screen nor the preferences.
  if (!steps_.Done(action)) return;
  Keep();
  ShowStep();
}

void FirstStartGuide::Keep() const {
  engine::Preferences* prefs = scene().Service<engine::Preferences>();
  // Only the end is stored, not the steps on the way to it.
  if (prefs != nullptr && steps_.finished()) prefs->SetInt(kDoneKey, 1);
}

// The controls of the step are looked up once, as it shows; each frame only reads them.
void FirstStartGuide::ShowStep() {
  const bool shown = steps_.current().has_value() && !Hidden();
  if (engine::SceneObject* box = Box.get()) box->SetActive(shown);
  targets_.clear();
  if (!shown) {
    HideArrow();
    // Hidden by a window, it still follows the steps (the events) but draws nothing.
    SetEnabled(false);
    return;
  }
  const StepLook& look = LookOf(*steps_.current());
  // For the Wait step this is just the start of the sentence; OnFrame adds the time left.
  if (engine::Text* text = GuideT.get()) text->text = look.text;
  // Each target starts without objects. FindTargets fills those that name a path, and the "@" ones
  // stay empty because PointAt resolves them from the plot.
  for (const char* path : look.targets) targets_.push_back({path, {}});
  FindTargets();
  SetEnabled(true);
  // Draws at once instead of a frame later. In the Wait step it may find a ripe crop and, through
  // Did, run ShowStep again for the next step, so nothing that belongs to the old step may follow
  // it.
  OnFrame();
}

// A panel's controls may be made the frame it first shows (the shop's entries): the next two
// frames look again.
void FirstStartGuide::LookAgain() {
  // An event in frame 100 gives 102, and OnFrame then searches again in every frame up to and
  // including 102.
  if (steps_.current()) look_again_until_ = scene().time().frame + 2;
}

void FirstStartGuide::FindTargets() {
  // The search can run several times for one step, and without the clearing it would list the same
  // objects again.
  for (Target& target : targets_) target.objects.clear();
  for (engine::SceneObject* object : scene().AllObjects()) {
    const std::string full = object->Path();
    for (Target& target : targets_) {
      // Inactive objects are collected too, and several may match one path; PointAt checks on each
      // frame which of them is showing.
      if (target.path[0] != '@' && PathEndsWith(full, target.path)) {
        target.objects.emplace_back(*object);
      }
    }
  }
}

// With `ripe`, a ripe plant wins and the first unripe one is only the fallback, so the caller must
// still ask Ready. Without it the first active plant is returned. If the first plant is growing
// and the second is ripe, Crop(true) gives the second and Crop(false) the first. The plant still
// being placed is left out, and with no other the result is null.
Buildable* FirstStartGuide::Crop(bool ripe) const {
  const BuildingManager* placing = BuildingManager::instance.get();
  const Buildable* placed = placing != nullptr ? placing->currentBuilding() : nullptr;
  Buildable* found = nullptr;
  for (Plant* plant : scene().ComponentsOfType<Plant>()) {
    if (plant == placed || !plant->object().activeInHierarchy()) continue;
    if (!ripe || plant->Ready()) return plant;
    if (found == nullptr) found = plant;
  }
  return found;
}

void FirstStartGuide::OnFrame() {
  if (!steps_.current()) {
    TickIdle();  // the guide is over
    return;
  }
  const GuideStep step = *steps_.current();
  if (scene().time().frame <= look_again_until_) FindTargets();
  if (step == GuideStep::Wait) {
    if (Buildable* crop = Crop(true); crop != nullptr && crop->Ready()) {
      Did(GuideAction::Wait);
      // Did may already have set up the next step and its targets through ShowStep, so the rest of
      // this frame's work for the old step is dropped.
      return;
    }
    if (auto* crop = dynamic_cast<Plant*>(Crop(false)); crop != nullptr && GuideT) {
      // Built from the table's text every frame, so the new time replaces the old one instead of
      // being added behind it.
      GuideT->text = std::string(LookOf(step).text) + crop->TimeLeftTXT.str();
    }
  }
  // The first target that can be pointed at ends the search; the arrow is hidden only when all of
  // them fail.
  for (const Target& target : targets_) {
    if (PointAt(target)) return;
  }
  HideArrow();
}

bool FirstStartGuide::PointAt(const Target& target) {
  const engine::Camera* camera = engine::Camera::Main(scene());
  // Shared by the plot targets: the point is raised by objectLift in the world before it is
  // projected. With no object or no camera it reports failure, and OnFrame goes on to the next
  // target.
  const auto point_at_object = [&](const Buildable* b) {
    if (b == nullptr || camera == nullptr) return false;
    const engine::Vec3 at = b->transform().position() + engine::Vec3{0, objectLift, 0};
    PointAtScreen(camera->WorldToScreen(at).xy());
    points_at_ = b->object().name();
    return true;
  };
  const BuildingManager* placing = BuildingManager::instance.get();
  Buildable* placed = placing != nullptr ? placing->currentBuilding() : nullptr;
  // The "@" targets are answered before the loop over target.objects, which is empty for them.
  if (target.path == kPlaced) return point_at_object(placed);
  if (target.path == kCrop) {
    // The ring open over the crop shows its time where the arrow would stand: the player has
    // found it.
    Buildable* crop = Crop(true);
    const CirclePanel* ring = CirclePanel::instance.get();
    if (crop != nullptr && ring != nullptr && ring->isOpen && ring->selectedBuildable() == crop) {
      return false;
    }
    return point_at_object(crop);
  }
  if (target.path == kFreeBed) {
    // Beds are pointed at only while a plant is being placed; otherwise the step falls back to its
    // shop controls.
    if (placed == nullptr || placed->type() != Buildable::Type::Plant) return false;
    for (const PlantBase* bed : scene().ComponentsOfType<PlantBase>()) {
      if (bed != placed && !bed->OccupedBy && bed->object().activeInHierarchy()) {
        return point_at_object(bed);
      }
    }
    return false;
  }
  for (const engine::Ref<engine::SceneObject>& ref : target.objects) {
    const engine::SceneObject* object = ref.get();
    if (object == nullptr || !object->activeInHierarchy()) continue;
    const auto* rect = object->GetComponent<engine::RectTransform>();
    if (rect == nullptr) continue;
    const engine::ScreenRect r = rect->rect();
    // The tip goes to the middle of the top edge: a control at x 100, y 200 with width 40 gives
    // (120, 200).
    PointAtScreen({r.x + r.w / 2, r.y});
    points_at_ = object->name();
    return true;
  }
  return false;
}

void FirstStartGuide::PointAtScreen(engine::Vec2 tip) {
  engine::RectTransform* arrow = Arrow.get();
  if (arrow == nullptr) return;
  // Comes before the comparison below, so an arrow that was switched off shows again even when its
  // tip has not moved.
  if (!arrow->object().activeSelf()) arrow->object().SetActive(true);
  // OnFrame points anew every frame; a tip that stands still costs no further move.
  if (tip == arrow_at_) return;
  arrow_at_ = tip;
  arrow->transform().SetPosition({tip.x, tip.y, 0});
}

void FirstStartGuide::HideArrow() {
  points_at_.clear();
  // A point off the screen, so that the next real tip differs from it and the arrow is placed
  // afresh.
  arrow_at_ = {-1, -1};
  if (engine::RectTransform* arrow = Arrow.get()) arrow->object().SetActive(false);
}

}  // namespace farm
