// Buildable: the base of every object the player puts on the plot (crops, beds, buildings,
// animals, decorations, trees). It holds what the placement controller, the action ring and the
// machinery need from any of them, and decides from overlaps whether the object may be put down
// where it stands.
#pragma once

#include <cstdint>
#include <pugixml.hpp>
#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/scene/Vector.hpp"
#include "game/farm/Purchased.hpp"

namespace engine {
class Collider;
class SpriteRenderer;
}  // namespace engine

namespace farm {

class BuildableObject;
class Item;

class Buildable : public Purchased {
 public:
  // Other parts branch on it; a tree counts as a decoration.
  enum class Type : std::int32_t {
    Plant = 0,
    Building = 1,
    Decoration = 2,
    Animal = 3,
    PlantBase = 4
  };

  // Property pairs, after Purchased's ID, Name and Description. The save element (GetElement)
  // joins them with the save document.
  virtual Type type() const = 0;
  virtual void set_type(Type value) = 0;
  virtual engine::SpriteRenderer* spriteRenderer() const = 0;
  virtual void set_spriteRenderer(engine::SpriteRenderer* value) = 0;
  virtual engine::Component* ObjectScript() const = 0;
  virtual void set_ObjectScript(engine::Component* value) = 0;
  virtual std::int32_t Profit() const = 0;
  virtual void set_Profit(std::int32_t value) = 0;
  virtual Item* ItemProfit() const = 0;
  virtual void set_ItemProfit(Item* value) = 0;
  virtual bool CrystallProfit() const = 0;
  virtual void set_CrystallProfit(bool value) = 0;
  virtual const std::string& objectName() const = 0;
  virtual void set_objectName(std::string value) = 0;
  virtual bool Ready() const = 0;
  virtual void set_Ready(bool value) = 0;
  // Pays the produce through onCollected; a harvested crop leaves the plot.
  virtual void Collect();
  // Appends the object's save element to `parent` (one element per kind) and returns it.
  virtual pugi::xml_node GetElement(pugi::xml_node parent) const = 0;

  // Where the object stands on the plot, taken when its placement is confirmed.
  engine::Vec2 Position{};
  // The catalogue record the object was bought from (shared, not owned).
  engine::AssetRef<const BuildableObject> buildableObject;
  // The object may be put down where it now stands.
  bool CanBuilded = false;
  // Already on the plot and being moved.
  bool Moving = false;
  // Over a terrain cell (kept by the overlap rules).
  bool InCell = false;

  void CantBuild();
  void CanBuild();
  // Fixes the object on the plot when its placement or move is confirmed.
  void SetBuild();
  // Makes a placed object movable again (crops never move).
  void Move();
  // Removes `buildable` (not this object) from the game at the end of the frame.
  void DeleteBuilding(Buildable& buildable);

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnOverlapStay(engine::Collider& other) override;
  void OnOverlapEnd(engine::Collider& other) override;

  template <class V>
  void Fields(V& v) {
    v("Position", Position);
    v("buildableObject", buildableObject);
    v("CanBuilded", CanBuilded);
    v("Moving", Moving);
    v("InCell", InCell);
  }

 private:
  void Tint(engine::Color color);
};

}  // namespace farm

// The record handle above and the records' handles to templates each need the other side
// complete wherever objects or records are made, so the records come with this header.
#include "game/farm/BuildableObject.hpp"  // IWYU pragma: export
