#include "app/ContentSetup.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/core/CoreTypes.hpp"
#include "game/placement/PlacementTypes.hpp"
#include "game/ui/WindowTypes.hpp"

namespace farm::app {

engine::ContentTypes GameContentTypes() {
  engine::ContentTypes types;
  engine::RegisterPhysicsTypes(types);
  types.RegisterComponent<engine::Camera>();
  types.RegisterComponent<engine::SpriteRenderer>();
  RegisterCoreTypes(types);
  RegisterPlacementTypes(types);
  RegisterWindowTypes(types);
  return types;
}

std::filesystem::path ResourcesDirectory() {
  return FARM_RESOURCES_DIR;
}

}  // namespace farm::app
