/*
 * Adds the farm's state to a dump through two callbacks that AddFarmDump registers. The first is
 * handed a scene object and its entry: if the object carries a Buildable it writes the shared
 * fields, then those of the concrete kind, and if it carries a Cell it writes the terrain fields.
 * The second writes one section for the whole scene about running effects. The callbacks capture
 * nothing and only read, so the dump shows the state at the time they are called.
 */
#include "game/farm/FarmDump.hpp"

#include <string>

#include "engine/input/StateDump.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/scene/SceneObject.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/PlotEffects.hpp"

namespace farm {

namespace {

// Has no default case, so a compiler can warn when a new Type is left out. A tree reads
// "Decoration" here; the entry's kind tells it apart.
const char* TypeText(Buildable::Type type) {
  switch (type) {
    case Buildable::Type::Plant:
      return "Plant";
    case Buildable::Type::Building:
      return "Building";
    case Buildable::Type::Decoration:
      return "Decoration";
    case Buildable::Type::Animal:
      return "Animal";
    case Buildable::Type::PlantBase:
      return "PlantBase";
  }
  return "?";
}

// The stage renderer a crop shows now.
const char* StageText(const Plant& plant) {
  // Stages are told apart by which renderer is current, compared by address. The null check comes
  // first because an unset stage renderer would otherwise match a missing current one and read as
  // "Dry". A renderer that is none of the four gives "?".
  const engine::SpriteRenderer* current = plant.spriteRenderer();
  if (current == nullptr) return "none";
  if (current == plant.DrySR.get()) return "Dry";
  if (current == plant.MatureSR.get()) return "Mature";
  if (current == plant.SproutSR.get()) return "Sprout";
  if (current == plant.SeedsSR.get()) return "Seeds";
  return "?";
}

// A missing component becomes a JSON null, so the key stays in the entry.
nlohmann::json PathOf(const engine::Component* component) {
  if (component == nullptr) return nullptr;
  return component->object().Path();
}

void AddBuildableFields(const Buildable& b, nlohmann::json& entry) {
  entry["kind"] = std::string(b.TypeName());
  entry["type"] = TypeText(b.type());
  // Both branches are wrapped in json because the conditional needs one common type. This is the
  // record's asset name; recordName below is its Name field.
  entry["record"] = b.buildableObject != nullptr ? nlohmann::json(b.buildableObject->name())
                                                 : nlohmann::json(nullptr);
  entry["recordName"] = b.buildableObject != nullptr ? nlohmann::json(b.buildableObject->Name)
                                                     : nlohmann::json(nullptr);
  entry["objectName"] = b.objectName();
  entry["Ready"] = b.Ready();
  entry["CanBuilded"] = b.CanBuilded;
  entry["InCell"] = b.InCell;
  entry["Moving"] = b.Moving;
  // Switched on once its placement is confirmed.
  entry["placed"] = b.enabled() || b.HadFirstFrame();
  entry["Position"] = {b.Position.x, b.Position.y};
  // Without a renderer, tint and sortingOrder are left out of the entry rather than set to null.
  if (const engine::SpriteRenderer* sr = b.spriteRenderer()) {
    const engine::Color c = sr->color();
    entry["tint"] = {c.r, c.g, c.b, c.a};
    entry["sortingOrder"] = sr->sortingOrder();
  }
  if (const auto* plant = dynamic_cast<const Plant*>(&b)) {
    entry["stage"] = StageText(*plant);
    entry["TimeLeftTXT"] = plant->TimeLeftTXT.str();
    entry["bed"] = PathOf(plant->ParentPB.get());
  }
  if (const auto* bed = dynamic_cast<const PlantBase*>(&b)) {
    entry["crop"] = PathOf(bed->OccupedBy.get());
  }
  // A production's start and end, in seconds from the zero date, to compare across dumps.
  const auto seconds = [](engine::DateTime t) {
    // The cast comes before the division to keep fractions: 2.5 s stays 2.5, where whole-number
    // division would give 2.
    return static_cast<double>(t.Ticks()) / engine::TimeSpan::kTicksPerSecond;
  };
  if (const auto* building = dynamic_cast<const Building*>(&b)) {
    entry["BuildedTime"] = seconds(building->BuildedTime);
    entry["EndTime"] = seconds(building->EndTime);
  }
  if (const auto* animal = dynamic_cast<const Animal*>(&b)) {
    entry["BuildedTime"] = seconds(animal->BuildedTime);
    entry["EndTime"] = seconds(animal->EndTime);
  }
}

}  // namespace

void AddFarmDump(engine::StateDump& dump) {
  dump.AddObjectFields([](const engine::SceneObject& object, nlohmann::json& entry) {
    if (const auto* b = object.GetComponent<Buildable>()) {
      AddBuildableFields(*b, entry);
      // A squash stretches the picture as it is drawn.
      if (const engine::SpriteRenderer* sr = b->spriteRenderer()) {
        entry["drawScale"] = {sr->drawScale().x, sr->drawScale().y};
      }
    }
    if (const auto* cell = object.GetComponent<Cell>()) {
      // Written after the Buildable part, so an object carrying both ends up with the kind "Cell".
      entry["kind"] = "Cell";
      entry["ScaleFactor"] = cell->ScaleFactor;
    }
  });
  // The placement and collect effects playing now.
  dump.AddSection("plotEffects", [](const engine::Scene& s) -> nlohmann::json {
    const auto& found = s.ComponentsOfType<PlotEffects>();
    // Guards the front() calls below, which need at least one element. If there are several
    // PlotEffects, only the first is reported.
    if (found.empty()) return nullptr;
    return {{"squashes", found.front()->squashesPlaying()},
            {"pieces", found.front()->piecesFlying()},
            {"active", found.front()->enabled()}};
  });
}

}  // namespace farm
