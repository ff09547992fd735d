#include "game/core/IDManager.hpp"

#include "engine/assets/Catalogue.hpp"
#include "engine/scene/Scene.hpp"

namespace farm {

std::vector<engine::Asset*> IDManager::allObjects;

void IDManager::OnCreate() {
  // The scene owns the game's catalogue; a scene without one (a small test scene) has no assets.
  const engine::Catalogue* catalogue = scene().Service<engine::Catalogue>();
  allObjects = catalogue != nullptr ? catalogue->assets() : std::vector<engine::Asset*>{};
  objects = allObjects;
}

void IDManager::OnDestroyed() {
  // The catalogue goes with the scene: keep no pointers into it.
  if (allObjects == objects) allObjects.clear();
}

}  // namespace farm
