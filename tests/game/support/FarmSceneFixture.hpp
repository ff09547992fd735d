// Test fixture for the farm's components: a scene on a simulated clock, with the event bus, the
// single instances and the notification slots put back before and after every test. Helpers
// make small templates of the placeable kinds the way the editor would author them.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/CellManager.hpp"
#include "game/placement/PlayerControllerPC.hpp"
#include "game/progression/Notification.hpp"
#include "game/progression/PlayerStats.hpp"

namespace farm {

class FarmSceneFixture : public ::testing::Test {
 protected:
  // The frame time of these tests: 50 ms, exact on the simulated clock.
  static constexpr float kFrame = 0.05f;

  FarmSceneFixture() { scene.SetClock(&clock); }

  void SetUp() override {
    ResetShared();
    const char* locale = std::getenv("LC_ALL");
    if (locale != nullptr) saved_locale_ = locale;
    setenv("LC_ALL", "ru_RU.UTF-8", 1);
  }
  void TearDown() override {
    if (saved_locale_) {
      setenv("LC_ALL", saved_locale_->c_str(), 1);
    } else {
      unsetenv("LC_ALL");
    }
  }
  ~FarmSceneFixture() override { ResetShared(); }

  static void ResetShared() {
    EventsManager::ResetForTests();
    Cell::c = nullptr;
    CellManager::cm = nullptr;
    PlayerStats::ps = nullptr;
    PlayerControllerPC::pc = nullptr;
    Notification::Reset();
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) scene.RunFrame(kFrame);
  }

  // A template root: never placed, runs no hooks.
  static std::unique_ptr<engine::SceneObject> MakeTemplate(std::string name) {
    return std::make_unique<engine::SceneObject>(std::move(name));
  }
  // A placeable template: the kind, its own renderer (unless `renderer` is false) and a
  // trigger collider with a body, as a template carries them while it is dragged.
  template <class Kind>
  static std::unique_ptr<engine::SceneObject> MakeKindTemplate(std::string name,
                                                               bool renderer = true) {
    auto root = MakeTemplate(std::move(name));
    if (renderer) root->AddComponent<engine::SpriteRenderer>();
    root->AddComponent<engine::Collider>().SetTrigger(true);
    root->AddComponent<engine::Body2D>();
    root->AddComponent<Kind>();
    return root;
  }

  engine::SimulatedClock clock;
  engine::Scene scene;

 private:
  std::optional<std::string> saved_locale_;
};

}  // namespace farm
