#include "game/shop/BuyPlant.hpp"

#include "game/core/EventsManager.hpp"
#include "game/farm/Buildable.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/progression/PlayerStats.hpp"

namespace farm {

void BuyPlant::set_objectTemplate(Buildable* value) {
  object_template_ = engine::Ref<Buildable>(value);
}

void BuyPlant::OnFirstFrame() {
  events_.Add(EventsManager::onLevelUp, this, &BuyPlant::CheckNewLevel);
  events_.Add(EventsManager::onOpenShop, this, &BuyPlant::CheckCurrentLevel);
  Initalize();
  // Buildings and beds show the picture they stand on the plot with.
  const Buildable* t = objectTemplate();
  const engine::Sprite* plot_picture = nullptr;
  if (const auto* building = dynamic_cast<const Building*>(t)) {
    plot_picture = building->BuildingSprite.get();
  } else if (const auto* bed = dynamic_cast<const PlantBase*>(t)) {
    plot_picture = bed->BuildingSprite.get();
  }
  if (plot_picture != nullptr && ObjectImage) ObjectImage->SetSprite(plot_picture);
  // Buttons appear when their panel is first shown, in an open shop: they lock at once rather
  // than at the next opening.
  CheckCurrentLevel();
}

void BuyPlant::OnDestroyed() {
  events_.Clear();
}

void BuyPlant::CheckCurrentLevel() {
  if (const PlayerStats* stats = PlayerStats::ps) CheckLevel(stats->Level);
}

}  // namespace farm
