#include "app/ContentSetup.hpp"

#include "engine/audio/Sound.hpp"
#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/ui/InterfaceTypes.hpp"
#include "game/core/GameTypes.hpp"

namespace farm::app {

engine::ContentTypes GameContentTypes() {
  engine::ContentTypes types;
  engine::RegisterPhysicsTypes(types);
  // Textures and sprites from SVG and PNG files, SpriteRenderer and Camera.
  engine::RegisterDrawingContent(types);
  // Sound effects and music from OGG files.
  engine::RegisterAudioContent(types);
  engine::RegisterInterfaceTypes(types);
  RegisterGameTypes(types);
  return types;
}

std::filesystem::path ResourcesDirectory() {
  return FARM_RESOURCES_DIR;
}

}  // namespace farm::app
