// PlantBase: a bed on the plot, always ready, holding at most one crop.
#pragma once

#include <string>

#include "engine/assets/AssetRef.hpp"
#include "engine/render/Sprite.hpp"
#include "game/farm/BuildableKind.hpp"
#include "game/farm/Plant.hpp"

namespace farm {

class PlantBase : public BuildableKind<PlantBase> {
 public:
  static constexpr const char* kTypeName = "PlantBase";

  // Picture of the bed for its shop entry.
  engine::AssetRef<const engine::Sprite> BuildingSprite;
  std::string ObjectName;
  engine::Ref<Plant> OccupedBy;

  Type type() const override { return Type::PlantBase; }
  void set_type(Type) override {}
  engine::Component* ObjectScript() const override { return const_cast<PlantBase*>(this); }
  void set_ObjectScript(engine::Component*) override {}
  const std::string& objectName() const override { return ObjectName; }
  void set_objectName(std::string value) override { ObjectName = std::move(value); }

  void OnCreate() override;
  void OnFirstFrame() override;
  pugi::xml_node GetElement(pugi::xml_node parent) const override;
  // Puts a crop on the bed; only crops are ever handed in.
  void Occupe(Buildable& obj);

  template <class V>
  void Fields(V& v) {
    BuildableKind<PlantBase>::Fields(v);
    v("BuildingSprite", BuildingSprite);
    v("ObjectName", ObjectName);
    v("OccupedBy", OccupedBy);
  }
};

}  // namespace farm
