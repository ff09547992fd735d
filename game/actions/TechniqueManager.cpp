/*
 * Turns planted crops into harvest work and spends fuel on it. A built crop waits until its clock
 * runs, moves into a queue ordered by end time, and on ripening joins plants and targets, two
 * lists matched by index. Machines work on the first entry, while the ring's button walks the list
 * as far as the fuel allows; both ways call Collect and then ForgetPlant. The ring has to be
 * closed before it is set for another machine, because closing is what drops the old click action.
 */
#include "game/actions/TechniqueManager.hpp"

#include <algorithm>

#include "engine/render/Camera.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/actions/Technique.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/Plant.hpp"
#include "game/progression/Notification.hpp"

namespace farm {

namespace {

const engine::Color kGreen{0, 1, 0, 1};
const engine::Color kRed{1, 0, 0, 1};
const engine::Color kYellow{1, 235.0f / 255.0f, 4.0f / 255.0f, 1};

// An object can still be reachable after its destruction was requested; it already counts as gone
// here.
bool Exists(const Buildable* b) {
  return b != nullptr && !b->object().PendingDestroy();
}

}  // namespace

void TechniqueManager::OnCreate() {
  instance = this;
}

void TechniqueManager::OnDestroyed() {
  events_.Clear();
  // Cleared only while it still points here, so a manager created later keeps its place.
  if (instance == this) instance = nullptr;
}

void TechniqueManager::OnFirstFrame() {
  if (closeBtn) {
    const engine::Ref<TechniqueManager> self(*this);
    closeBtn->AddClick([self] {
      if (TechniqueManager* alive = self.get()) alive->CloseCircle();
    });
  }
  events_.Add(EventsManager::onBuilded, this, &TechniqueManager::OnBuilded);
  events_.Add(EventsManager::DeleteBuildableHandler, this, &TechniqueManager::OnDeleted);
  events_.Add(EventsManager::UseItemHandler, this, &TechniqueManager::OnUseItem);
}

void TechniqueManager::OnFrame() {
  // With no crop waiting for its first frame, the watch changes only when a crop ripens,
  // dries or goes, which that crop's own frame does.
  const bool waiting = !planted_.empty();
  const std::size_t growing = growing_.size();
  WatchRipening();
  // If planted_ was empty at the start, growing_ can only shrink, so an equal size means nothing
  // changed.
  if (!waiting && growing_.size() == growing) TickIdle();
}

// Work in proportion to what changes: crops planted since the last frame, and the crop that
// ripens first.
void TechniqueManager::WatchRipening() {
  std::erase_if(planted_, [this](const engine::Ref<Plant>& ref) {
    Plant* crop = ref.get();
    if (!Exists(crop)) return true;
    if (!crop->HadFirstFrame()) return false;  // its clock starts at its first frame
    // The end time is copied now, so a later change of EndTime does not reorder the queue.
    growing_.push({crop->EndTime, ref});
    return true;
  });
  while (!growing_.empty()) {
    Plant* crop = growing_.top().crop.get();
    // A crop destroyed deeper in the queue stays there until it reaches the top.
    if (!Exists(crop)) {
      growing_.pop();
    } else if (crop->Ready()) {
      growing_.pop();
      AddPlant(*crop);
    } else if (!crop->enabled()) {
      growing_.pop();  // dried without ripening: it no longer changes
    } else {
      // The crops behind this one were queued with the same or a later end time, so they need no
      // check yet.
      break;
    }
  }
}

void TechniqueManager::OnBuilded(Buildable* build) {
  if (auto* crop = dynamic_cast<Plant*>(build)) planted_.emplace_back(*crop);
}

void TechniqueManager::OnDeleted(Buildable* build) {
  if (build != nullptr) ForgetPlant(*build);
}

void TechniqueManager::OnUseItem(engine::Component*, Item* item) {
  // There is no upper limit: with the defaults, 3 units become 6 after one item.
  if (item != nullptr && item->type == Item::Type::Technic) ordinaryDiesel += refillFuel;
}

void TechniqueManager::AddPlant(Buildable& crop) {
  for (const auto& listed : plants) {
    if (listed.get() == &crop) return;
  }
  const engine::Vec3 at = crop.transform().position();
  plants.items.emplace_back(crop);
  targets.push_back({at.x, at.y, 0});
}

void TechniqueManager::ForgetPlant(const Buildable& crop) {
  for (std::size_t i = 0; i < plants.size(); ++i) {
    if (plants[i].get() != &crop) continue;
    plants.items.erase(plants.items.begin() + static_cast<std::ptrdiff_t>(i));
    // The content fields include plants but not targets, so plants can be the longer list.
    if (i < targets.size()) targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(i));
    return;
  }
}

Buildable* TechniqueManager::FirstReadyPlant() const {
  if (targets.empty() || plants.size() == 0) return nullptr;
  Buildable* first = plants[0].get();
  // Only the first entry is asked: while it is not ready, ripe crops behind it are not offered to
  // the machines.
  return Exists(first) && first->Ready() ? first : nullptr;
}

void TechniqueManager::HarvestFirst(Buildable& crop) {
  crop.Collect();
  // A harvested crop has already left the lists through its deletion; any other kind leaves
  // them here.
  ForgetPlant(crop);
}

void TechniqueManager::OpenCircle(engine::Vec2 pos) {
  if (!circlePanel) return;
  engine::SceneObject& panel = circlePanel->object();
  panel.SetActive(true);
  const engine::Camera* camera = engine::Camera::Main(scene());
  if (camera == nullptr) return;
  const engine::Vec3 screen = camera->WorldToScreen({pos.x, pos.y, 0});
  // The ring is placed unclamped first, because the correction below measures its rectangle at
  // this position.
  circlePanel->SetPosition({screen.x, screen.y, 0});
  // The ring stays whole on the screen, also next to a machine at its edge.
  if (const auto* rect = panel.GetComponent<engine::RectTransform>()) {
    const engine::ScreenRect r = rect->rect();
    const engine::Vec2 size = camera->screenSize();
    float dx = 0;
    float dy = 0;
    if (r.x < 0) dx = -r.x;
    // On a screen 1000 wide, a ring spanning 950 to 1050 gets dx = -50 and ends at the edge. For a
    // ring wider than the screen this later test wins over the left one.
    if (r.right() > size.x) dx = size.x - r.right();
    if (r.y < 0) dy = -r.y;
    if (r.bottom() > size.y) dy = size.y - r.bottom();
    circlePanel->SetPosition({screen.x + dx, screen.y + dy, 0});
  }
}

void TechniqueManager::CloseCircle() {
  if (collectBtn) collectBtn->RemoveAllClicks();
  if (circlePanel) circlePanel->object().SetActive(false);
}

bool TechniqueManager::CircleShown() const {
  return circlePanel && circlePanel->object().activeInHierarchy();
}

// Adds a click action without removing earlier ones, so CloseCircle has to run before each call. A
// machine without a record leaves the caption as it was and the button without a new action.
void TechniqueManager::SetCollect(Technique& technique) {
  const InfoTechnique* info = technique.infoTechnique.get();
  if (info == nullptr) return;
  if (collectBtnTxt) collectBtnTxt->text = info->txtCollectBtn;
  if (!collectBtn) return;
  const engine::Ref<TechniqueManager> self(*this);
  switch (info->typeCollect) {
    case InfoTechnique::TypeCollect::Plants:
      collectBtn->AddClick([self, info] {
        if (TechniqueManager* alive = self.get()) alive->CollectPlants(*info);
      });
      break;
    case InfoTechnique::TypeCollect::Other:
      collectBtn->AddClick([self, info] {
        if (TechniqueManager* alive = self.get()) alive->CollectOther(*info);
      });
      break;
  }
}

void TechniqueManager::CollectPlants(const InfoTechnique& technique) {
  // The ring closes even when fuel is missing, so another try needs a new tap.
  CloseCircle();
  switch (technique.typeFuel) {
    case InfoTechnique::TypeFuel::OrdinaryDiesel:
      if (ordinaryDiesel == 0) {
        Notify("Недостаточно топлива", kRed);
        return;
      }
      Notify("Ну типа собрал", kGreen);
      HarvestWalk(ordinaryDiesel, technique);
      return;
    case InfoTechnique::TypeFuel::HighoctaneDiesel:
      if (highoctaneDiesel == 0) {
        Notify("Недостаточно топлива", kRed);
        return;
      }
      HarvestWalk(highoctaneDiesel, technique);
      return;
  }
  Notify("Нет посаженных растений", kRed);
}

void TechniqueManager::HarvestWalk(std::int32_t& counter, const InfoTechnique& technique) {
  // The starting fuel limits the list positions visited, not the crops harvested. With fuel 3,
  // step 1 and a cost of 1, positions 0, 1 and 2 are visited; if the crop at 1 is not ready, two
  // are harvested and 1 unit is left. The counter is a reference to the chosen fuel field, so the
  // spending lasts.
  const std::int32_t n = counter;
  // Harvesting a crop drops it from the live list, so the walk goes over the list as it was.
  const std::vector<engine::Ref<Buildable>> walk = plants.items;
  // A step below 1 would never end the walk.
  const std::int32_t step = std::max<std::int32_t>(1, consumptionFuel);
  for (std::int32_t i = 0; i < n && static_cast<std::size_t>(i) < walk.size(); i += step) {
    Buildable* crop = walk[static_cast<std::size_t>(i)].get();
    if (!Exists(crop) || !crop->Ready()) continue;
    counter -= technique.consumptionFuel;
    crop->Collect();
    ForgetPlant(*crop);
  }
}

void TechniqueManager::Notify(const char* text, engine::Color color) {
  notices_.push_back({text, color});
  Notification::AddNotification(text, color);
}

void TechniqueManager::CollectOther(const InfoTechnique&) {
  Notify("Скоро...", kYellow);
  CloseCircle();
}

}  // namespace farm
