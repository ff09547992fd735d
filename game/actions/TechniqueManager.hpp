// TechniqueManager: the farm machinery. It keeps the two fuel counters, the list of ripe
// crops the machines may harvest (each with its target point) and the machinery ring: a small
// panel next to a tapped machine whose collect button harvests the ripe crops for fuel.
//
// The crop list fills itself: a crop joins it, with its position as a target, when it ripens,
// and leaves it when it is harvested or deleted. Using a machinery item of the inventory
// refills the ordinary fuel.
#pragma once

#include <cstdint>
#include <queue>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/scene/Ref.hpp"
#include "engine/scene/Vector.hpp"
#include "engine/time/DateTime.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/actions/InfoTechnique.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/farm/Buildable.hpp"

namespace engine {
class Transform;
}

namespace farm {

class Item;
class Plant;
class Technique;

class TechniqueManager : public engine::ComponentOf<TechniqueManager> {
 public:
  static constexpr const char* kTypeName = "TechniqueManager";

  static inline TechniqueManager* instance = nullptr;

  engine::Ref<engine::Transform> circlePanel;
  engine::Ref<engine::Button> collectBtn;
  engine::Ref<engine::Button> closeBtn;
  engine::Ref<engine::Text> collectBtnTxt;
  // Crops the machinery may harvest; entry k pairs with targets entry k.
  engine::RefList<Buildable> plants;
  std::int32_t ordinaryDiesel = 3;
  std::int32_t highoctaneDiesel = 3;
  // Step of the button's walk over plants.
  std::int32_t consumptionFuel = 1;
  bool canCollect = false;
  // Points on the plot (z 0) the machines drive to, in order.
  std::vector<engine::Vec3> targets;
  // Ordinary fuel a machinery item of the inventory adds when it is used.
  std::int32_t refillFuel = 3;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroyed() override;

  // Shows the ring at the screen point of the plot point (pos.x, pos.y, 0).
  void OpenCircle(engine::Vec2 pos);
  void CloseCircle();
  // Caption and action of the collect button for that machine.
  void SetCollect(Technique& technique);
  void CollectPlants(const InfoTechnique& technique);
  void CollectOther(const InfoTechnique& technique);

  // Adds a crop and its target point at the end of the lists (once).
  void AddPlant(Buildable& crop);
  // Drops a crop and its target point; nothing when it is not listed.
  void ForgetPlant(const Buildable& crop);
  // The first listed crop when it still exists and is ready, else none.
  Buildable* FirstReadyPlant() const;
  // A machine reached the first target: harvests its crop and drops both.
  void HarvestFirst(Buildable& crop);
  bool CircleShown() const;
  // The notices the machinery asked the HUD for, oldest first.
  struct Notice {
    std::string text;
    engine::Color color;
  };
  const std::vector<Notice>& notices() const { return notices_; }

  template <class V>
  void Fields(V& v) {
    v("circlePanel", circlePanel);
    v("collectBtn", collectBtn);
    v("closeBtn", closeBtn);
    v("collectBtnTxt", collectBtnTxt);
    v("plants", plants);
    v("ordinaryDiesel", ordinaryDiesel);
    v("highoctaneDiesel", highoctaneDiesel);
    v("consumptionFuel", consumptionFuel);
    v("canCollect", canCollect);
    v("refillFuel", refillFuel);
  }

 private:
  void OnBuilded(Buildable* build);
  void OnDeleted(Buildable* build);
  void OnUseItem(engine::Component* sender, Item* item);
  void HarvestWalk(std::int32_t& counter, const InfoTechnique& technique);
  void WatchRipening();
  void Notify(const char* text, engine::Color color);

  // Crops waiting to ripen, earliest end time first; crops just planted wait in `planted_`
  // until their clock has started.
  struct Growing {
    engine::DateTime end;
    engine::Ref<Plant> crop;
    bool operator<(const Growing& other) const { return end > other.end; }
  };
  std::priority_queue<Growing> growing_;
  std::vector<engine::Ref<Plant>> planted_;
  std::vector<Notice> notices_;
  EventSubscriptions events_;
};

}  // namespace farm
