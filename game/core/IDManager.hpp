// The game's view of the resource catalogue: every asset of the game's resources, in catalogue
// order, taken from the scene's catalogue in the creation hook. Users keep the assets of one
// kind and pick by exact asset name; the first match in catalogue order wins
// (engine::Catalogue does that lookup for them).
#pragma once

#include <vector>

#include "engine/assets/Asset.hpp"
#include "engine/scene/Component.hpp"

namespace farm {

class IDManager : public engine::ComponentOf<IDManager> {
 public:
  static constexpr const char* kTypeName = "IDManager";

  // Every asset of the catalogue, filled once in the creation hook.
  static std::vector<engine::Asset*> allObjects;
  // The same list, kept on the component.
  std::vector<engine::Asset*> objects;

  template <class V>
  void Fields(V&) {}

  void OnCreate() override;
  void OnDestroyed() override;
};

}  // namespace farm
