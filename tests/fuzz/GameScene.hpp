// The game's own scene for a fuzz target, loaded fresh for each input from the shipped
// content (read once per process): what the program sets up, less the window, the storage
// service and the network (seen as absent, so nothing is posted).
#pragma once

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/assets/Catalogue.hpp"
#include "engine/assets/ContentTypes.hpp"
#include "engine/assets/LoadResult.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace farm::fuzz {

class GameScene {
 public:
  static constexpr float kFrame = 1.0f / 60;

  // An empty scene with the program's services; Load fills it.
  GameScene();
  ~GameScene();
  GameScene(const GameScene&) = delete;
  GameScene& operator=(const GameScene&) = delete;

  // The game's scene file, or a document given as the scene file `file`.
  engine::LoadResult Load();
  engine::LoadResult Load(const nlohmann::json& document, const std::string& file);
  void Frame() { scene_->RunFrame(kFrame); }
  engine::Scene& scene() { return *scene_; }

  // What every scene shares: the component types and the shipped catalogue.
  static const engine::ContentTypes& Types();
  static const std::shared_ptr<engine::Catalogue>& ShippedCatalogue();
  static std::filesystem::path Resources();

 private:
  engine::SimulatedClock clock_;
  std::unique_ptr<engine::Scene> scene_;
};

}  // namespace farm::fuzz
