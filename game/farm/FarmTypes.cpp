/*
 * Makes the farm's concrete classes known to the engine's content types in a single call. Abstract
 * bases such as Buildable and BuildableKind are not registered, only the kinds built on them. The
 * class headers are included because each registration is a template instantiated here with its
 * class.
 */
#include "game/farm/FarmTypes.hpp"

#include "engine/assets/ContentTypes.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/CellManager.hpp"
#include "game/farm/CollectManager.hpp"
#include "game/farm/Decoration.hpp"
#include "game/farm/Item.hpp"
#include "game/farm/MarkHop.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/farm/PlotEffects.hpp"
#include "game/farm/PurchasedObject.hpp"
#include "game/farm/Tree.hpp"

namespace farm {

void RegisterFarmTypes(engine::ContentTypes& types) {
  types.RegisterComponent<PurchasedObject>();
  types.RegisterComponent<Plant>();
  types.RegisterComponent<MarkHop>();
  types.RegisterComponent<PlantBase>();
  types.RegisterComponent<Building>();
  types.RegisterComponent<Animal>();
  types.RegisterComponent<Decoration>();
  types.RegisterComponent<Tree>();
  types.RegisterComponent<CollectManager>();
  types.RegisterComponent<Cell>();
  types.RegisterComponent<CellManager>();
  types.RegisterComponent<PlotEffects>();
  // Records are shared catalogue data rather than components of scene objects, so they go through
  // a registration call of their own.
  types.RegisterRecord<BuildableObject>();
  types.RegisterRecord<Item>();
}

}  // namespace farm
