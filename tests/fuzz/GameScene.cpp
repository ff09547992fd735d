/*
 * Sets up a scene with the game's services but without window or network, and loads into it either
 * the shipped farm scene or a document from a fuzz target. Component types and the shipped
 * catalogue are built on first use and shared by the scenes of the process, while the clock, the
 * other services and the scene itself are new for each GameScene. The constructor has to leave all
 * services in place, because the Load calls only fill the scene.
 */
#include "tests/fuzz/GameScene.hpp"

#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/ContentSetup.hpp"
#include "engine/assets/CatalogueLoader.hpp"
#include "engine/assets/SceneLoader.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/input/ScriptedPointerSource.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Network.hpp"
#include "engine/platform/Preferences.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/InterfaceLayer.hpp"
#include "game/persistence/StorageTransport.hpp"
#include "tests/fuzz/FuzzSupport.hpp"

namespace farm::fuzz {

namespace {

// Nothing listens there; the network is seen as absent anyway.
constexpr const char* kNoService = "http://127.0.0.1:9";

}  // namespace

const engine::ContentTypes& GameScene::Types() {
  static const engine::ContentTypes types = app::GameContentTypes();
  return types;
}

std::filesystem::path GameScene::Resources() {
  return app::ResourcesDirectory();
}

const std::shared_ptr<engine::Catalogue>& GameScene::ShippedCatalogue() {
  // Loading happens once per process, and a failure stops it there, so broken shipped content
  // can't pass for the effect of some input.
  static const std::shared_ptr<engine::Catalogue> catalogue = [] {
    auto loaded = std::make_shared<engine::Catalogue>();
    const engine::LoadResult result =
        engine::LoadCatalogue(Resources() / "manifest.json", Types(), *loaded);
    if (!result) std::abort();  // the shipped content must load
    return loaded;
  }();
  return catalogue;
}

GameScene::GameScene() : scene_(std::make_unique<engine::Scene>()) {
  // The folder is made and emptied once per process, so the file is removed for each scene as
  // well; otherwise preferences saved under one input would reach the next.
  static const std::filesystem::path preferences = ProcessFolder("game");
  engine::Network::SetOverride(false);
  std::filesystem::remove(preferences / engine::Preferences::kFileName);
  engine::Scene& scene = *scene_;
  // The scene keeps a pointer to clock_, which is declared before scene_ and so outlives it on
  // destruction.
  scene.SetClock(&clock_);
  scene.AddSharedService(ShippedCatalogue());
  scene.AddService(std::make_unique<StorageTransport>(kNoService));
  scene.AddService(std::make_unique<engine::Preferences>(preferences));
  scene.AddService(std::make_unique<engine::Pointer>());
  scene.AddService(std::make_unique<engine::ScriptedPointerSource>());
  scene.AddService(std::make_unique<engine::PhysicsWorld>());
  scene.AddService(std::make_unique<engine::EventSystem>());
  // Off-screen and never drawing: the frames run for what the game does, not for its pictures.
  std::unique_ptr<engine::Renderer> renderer = engine::Renderer::CreateOffscreen(320, 180);
  renderer->SetDrawing(false);
  // The scene takes over the renderer here, leaving the local pointer empty; the draw pass is
  // added through the returned reference.
  engine::Renderer& drawing = scene.AddService(std::move(renderer));
  engine::AddInterfaceDrawPass(drawing);
}

GameScene::~GameScene() = default;

engine::LoadResult GameScene::Load() {
  return engine::LoadScene(*scene_, Resources() / "scenes" / "farm.json", Types(),
                           ShippedCatalogue().get());
}

// The document is already parsed, so `file` need not exist; it stands for the place from which the
// scene's includes are found.
engine::LoadResult GameScene::Load(const nlohmann::json& document, const std::string& file) {
  return engine::LoadScene(*scene_, document, file, Types(), ShippedCatalogue().get());
}

}  // namespace farm::fuzz
