// Test helper: the plot scene with a placement controller and its three buttons, the player
// stats, a terrain cell under the view, and templates of a bed, a crop, a building and an
// animal with their catalogue records.
#pragma once

#include <memory>
#include <string>

#include "engine/physics/Collider.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/scene/SceneObject.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Cell.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlantBase.hpp"
#include "game/placement/BuildingManager.hpp"
#include "game/progression/PlayerStats.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/CommonLerp.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {

// A template: never placed, runs no hooks; the game copies it.
struct Template {
  std::unique_ptr<engine::SceneObject> root;
  std::unique_ptr<BuildableObject> record = std::make_unique<BuildableObject>();
};

class PlacementScene {
 public:
  // `cell_size`: side of the terrain cell centred on the plot origin (0: no terrain).
  explicit PlacementScene(float cell_size = 8)
      : bed(MakeBed()),
        crop(MakeCrop()),
        house(MakeSimple<Building>("House", "Мельница")),
        cow(MakeSimple<Animal>("Cow", "Корова")),
        plot([this, cell_size](PlotScene& p) { Build(p, cell_size); }) {
    // After the first frame, whose level check pays the first level's reward.
    stats_->Money = 100;
    stats_->Crystals = 10;
  }

  PlayerStats& stats() const { return *stats_; }
  BuildingManager& manager() const { return *manager_; }
  engine::Button& confirm() const { return *confirm_; }
  engine::Button& cancel() const { return *cancel_; }
  engine::Button& rotate() const { return *rotate_; }
  engine::Animator& cancelAnimator() const { return *cancel_anim_; }
  engine::Transform& restPoint() const { return *rest_; }
  CommonLerp& confirmFollower() const { return *follower_; }
  bool ConfirmShown() const { return confirm_->object().activeSelf(); }
  bool RotateShown() const { return rotate_->object().activeSelf(); }

  // The buy window's buy-and-place button: PlayerStats charges and starts the placement.
  void Buy(Template& t, std::int32_t price, bool crystals = false) {
    EventsManager::OnConfirmBuy(false, t.record->objectTemplate.get(), price, crystals, false);
  }
  // Bought and confirmed where it was spawned, on the next frames.
  Buildable* Placed(Template& t) {
    Buy(t, 0);
    Buildable* b = manager().currentBuilding();
    plot.Frames(3);
    confirm().Click();
    plot.Frame();
    return b;
  }

  Template bed;
  Template crop;
  Template house;
  Template cow;

 private:
  static Template MakeBed() {
    Template t;
    t.root = std::make_unique<engine::SceneObject>("Bed");
    t.root->AddComponent<engine::SpriteRenderer>().SetSortingOrder(3);
    t.root->AddComponent<engine::Collider>();
    t.root->AddComponent<engine::Body2D>();
    auto& script = t.root->AddComponent<PlantBase>();
    Finish(t, script, "Грядка");
    return t;
  }
  static Template MakeCrop() {
    Template t;
    t.root = std::make_unique<engine::SceneObject>("Carrot");
    t.root->AddComponent<engine::Collider>().size = {0.6f, 0.6f};
    auto& script = t.root->AddComponent<Plant>();
    // Authored above the beds: a crop at a bed's point hides it from a plain point query.
    script.SeedsSR = &t.root->CreateChild("Seeds").AddComponent<engine::SpriteRenderer>();
    script.SeedsSR->SetSortingOrder(5);
    script.SproutSR = &t.root->CreateChild("Sprout").AddComponent<engine::SpriteRenderer>();
    script.MatureSR = &t.root->CreateChild("Mature").AddComponent<engine::SpriteRenderer>();
    script.DrySR = &t.root->CreateChild("Dry").AddComponent<engine::SpriteRenderer>();
    Finish(t, script, "Морковь");
    return t;
  }
  template <class Kind>
  static Template MakeSimple(const char* name, const char* display) {
    Template t;
    t.root = std::make_unique<engine::SceneObject>(name);
    t.root->AddComponent<engine::SpriteRenderer>();
    t.root->AddComponent<engine::Collider>();
    t.root->AddComponent<engine::Body2D>();
    auto& script = t.root->AddComponent<Kind>();
    Finish(t, script, display);
    return t;
  }
  static void Finish(Template& t, Buildable& script, const char* display) {
    t.record->Name = display;
    t.record->objectTemplate = &script;
  }

  void Build(PlotScene& p, float cell_size) {
    engine::Scene& scene = p.scene;
    stats_ = &scene.CreateObject("PlayerStats").AddComponent<PlayerStats>();

    engine::SceneObject& rest = scene.CreateObject("DefTrCormf");
    rest.transform().SetPosition({1200, 80, 0});
    rest_ = &rest.transform();

    engine::SceneObject& confirm = scene.CreateObject("ConfirmBuild");
    confirm_ = &confirm.AddComponent<engine::Button>();
    auto& confirm_anim = confirm.AddComponent<CommonAnimator>();
    confirm_anim.anim = &confirm.AddComponent<engine::Animator>();
    follower_ = &confirm.AddComponent<CommonLerp>();
    follower_->Offset = {0, 1, 0};
    confirm.SetActive(false);

    engine::SceneObject& cancel = scene.CreateObject("CancelBuild");
    cancel_ = &cancel.AddComponent<engine::Button>();
    cancel_anim_ = &cancel.AddComponent<engine::Animator>();
    cancel.AddComponent<CommonAnimator>().anim = cancel_anim_;

    engine::SceneObject& rotate = scene.CreateObject("RotateAnimal");
    rotate_ = &rotate.AddComponent<engine::Button>();
    rotate.SetActive(false);

    manager_ = &scene.CreateObject("BuildingManager").AddComponent<BuildingManager>();
    manager_->ConfirmBuildButton = confirm_;
    manager_->CancelBuildButton = cancel_;
    manager_->RotateAnimal = rotate_;
    manager_->DefTrCormf = rest_;

    if (cell_size > 0) {
      engine::SceneObject& terrain = scene.CreateObject("Cell");
      terrain.AddComponent<engine::Collider>().size = {cell_size, cell_size};
      terrain.AddComponent<Cell>();
    }
    for (Template* t : {&bed, &crop, &house, &cow}) {
      t->record->objectTemplate->buildableObject = t->record.get();
    }
  }

  PlayerStats* stats_ = nullptr;
  BuildingManager* manager_ = nullptr;
  engine::Button* confirm_ = nullptr;
  engine::Button* cancel_ = nullptr;
  engine::Button* rotate_ = nullptr;
  engine::Animator* cancel_anim_ = nullptr;
  engine::Transform* rest_ = nullptr;
  CommonLerp* follower_ = nullptr;

 public:
  // Last: its constructor builds the scene and fills the pointers above.
  PlotScene plot;
};

}  // namespace farm
