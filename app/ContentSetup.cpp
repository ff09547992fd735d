#include "app/ContentSetup.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/ui/InterfaceTypes.hpp"
#include "game/core/CoreTypes.hpp"
#include "game/placement/PlacementTypes.hpp"
#include "game/ui/WindowTypes.hpp"

namespace farm::app {

engine::ContentTypes GameContentTypes() {
  engine::ContentTypes types;
  engine::RegisterPhysicsTypes(types);
  engine::RegisterDrawingContent(types);
  engine::RegisterInterfaceTypes(types);
  RegisterCoreTypes(types);
  RegisterPlacementTypes(types);
  RegisterWindowTypes(types);
  return types;
}

std::filesystem::path ResourcesDirectory() {
  return FARM_RESOURCES_DIR;
}

}  // namespace farm::app
