#include "app/ContentSetup.hpp"

#include "engine/physics/PhysicsTypes.hpp"
#include "engine/render/DrawingAssets.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/ScrollView.hpp"
#include "engine/ui/Shadow.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameTypes.hpp"

namespace farm::app {

namespace {

void RegisterInterfaceTypes(engine::ContentTypes& types) {
  types.RegisterComponent<engine::Canvas>();
  types.RegisterComponent<engine::RectTransform>();
  types.RegisterComponent<engine::Image>();
  types.RegisterComponent<engine::Text>();
  types.RegisterComponent<engine::Button>();
  types.RegisterComponent<engine::Slider>();
  types.RegisterComponent<engine::ScrollView>();
  types.RegisterComponent<engine::FadeGroup>();
  types.RegisterComponent<engine::Shadow>();
  types.RegisterComponent<engine::Animator>();
}

}  // namespace

engine::ContentTypes GameContentTypes() {
  engine::ContentTypes types;
  engine::RegisterPhysicsTypes(types);
  // Textures and sprites from SVG and PNG files, SpriteRenderer and Camera.
  engine::RegisterDrawingContent(types);
  RegisterInterfaceTypes(types);
  RegisterGameTypes(types);
  return types;
}

std::filesystem::path ResourcesDirectory() {
  return FARM_RESOURCES_DIR;
}

}  // namespace farm::app
