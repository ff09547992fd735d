// The plot's effects: an object put down squashes its picture (never its own scale) and springs
// back; a harvested crop bursts into leaves and a collected animal puffs dust and bounces; all
// of it ends within its time and then costs nothing; nothing plays for a saved game being
// rebuilt, or when animations are skipped.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/AnimationSwitch.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Plant.hpp"
#include "game/farm/PlotEffects.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"

namespace farm {
namespace {

class PlotEffectsTest : public FarmSceneFixture {
 protected:
  void SetUp() override {
    FarmSceneFixture::SetUp();
    effects = &scene.CreateObject("PlotEffects").AddComponent<PlotEffects>();
    effects->leaf = &leaf;
    effects->dust = &dust;
    RunFrames(1);
  }
  template <class Kind>
  Kind& Make(const char* name) {
    templates_.push_back(MakeKindTemplate<Kind>(name));
    Kind& made = *scene.Copy(*templates_.back(), nullptr, {1, 2, 0}).template GetComponent<Kind>();
    made.set_spriteRenderer(made.object().template GetComponent<engine::SpriteRenderer>());
    return made;
  }
  // The pieces of puffs showing now, with the picture of each.
  std::vector<const engine::Sprite*> Pieces() const {
    std::vector<const engine::Sprite*> shown;
    for (const auto& child : effects->object().children()) {
      if (child->activeInHierarchy()) {
        shown.push_back(child->GetComponent<engine::SpriteRenderer>()->sprite());
      }
    }
    return shown;
  }

  engine::Sprite leaf{"leaf", engine::Texture::Solid("leaf", 4, 4, 0xFF00FF00u), {0, 0, 4, 4}};
  engine::Sprite dust{"dust", engine::Texture::Solid("dust", 4, 4, 0xFFFFFFFFu), {0, 0, 4, 4}};
  PlotEffects* effects = nullptr;
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
};

TEST_F(PlotEffectsTest, ASquashStartsWideAndLowAndSettlesWhole) {
  const struct {
    float t;
    float x;
    float y;
  } cases[] = {{0, 1.22f, 0.78f}, {1, 1, 1}, {2, 1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.t);
    const engine::Vec2 s = PlotEffects::SquashAt(c.t, 0.22f);
    EXPECT_NEAR(s.x, c.x, 1e-4);
    EXPECT_NEAR(s.y, c.y, 1e-4);
  }
  // Halfway it has sprung the other way: narrower and taller.
  EXPECT_LT(PlotEffects::SquashAt(0.45f, 0.22f).x, 1.0f);
  EXPECT_GT(PlotEffects::SquashAt(0.45f, 0.22f).y, 1.0f);
}

TEST_F(PlotEffectsTest, APlacedObjectSquashesItsPictureAndPuffsDustThenAllEnds) {
  EventsManager::GameLoaded();
  Animal& cow = Make<Animal>("Cow");
  cow.transform().SetLocalScale({-1, 1, 1});  // a mirrored cow stays mirrored
  engine::SpriteRenderer& picture = *cow.spriteRenderer();
  EventsManager::OnBuilded(&cow);
  EXPECT_NEAR(picture.drawScale().x, 1.22f, 1e-4);
  EXPECT_NEAR(picture.drawScale().y, 0.78f, 1e-4);
  EXPECT_EQ(Pieces(), std::vector<const engine::Sprite*>(7, &dust));
  EXPECT_TRUE(effects->enabled());

  RunFrames(3);
  EXPECT_NE(picture.drawScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(cow.transform().localScale(), (engine::Vec3{-1, 1, 1}));
  RunFrames(12);  // 0.75 s: past the squash and the puff
  EXPECT_EQ(picture.drawScale(), (engine::Vec2{1, 1}));
  EXPECT_TRUE(Pieces().empty());
  EXPECT_FALSE(effects->enabled()) << "nothing playing, no frame ticks";
  EXPECT_EQ(cow.transform().localScale(), (engine::Vec3{-1, 1, 1}));
}

TEST_F(PlotEffectsTest, AHarvestBurstsIntoLeavesAndACollectedAnimalBounces) {
  EventsManager::GameLoaded();
  Plant& wheat = Make<Plant>("Wheat");
  EventsManager::OnCollected(&wheat);
  EXPECT_EQ(Pieces(), std::vector<const engine::Sprite*>(7, &leaf));
  EXPECT_EQ(effects->squashesPlaying(), 0u) << "the crop leaves the plot";

  Building& mill = Make<Building>("Mill");
  EventsManager::OnCollected(&mill);
  EXPECT_EQ(effects->squashesPlaying(), 1u);
  EXPECT_EQ(Pieces().size(), 14u);
  // The pieces fade as they fly.
  RunFrames(5);
  for (const auto& child : effects->object().children()) {
    if (child->activeInHierarchy()) {
      EXPECT_LT(child->GetComponent<engine::SpriteRenderer>()->color().a, 1.0f);
    }
  }
  RunFrames(20);
  EXPECT_TRUE(Pieces().empty());
  // Finished pieces serve the next puff.
  const std::size_t made = effects->object().children().size();
  EventsManager::OnCollected(&wheat);
  EXPECT_EQ(effects->object().children().size(), made);
}

TEST_F(PlotEffectsTest, NothingPlaysForARebuildOrWithAnimationsSkipped) {
  Building& mill = Make<Building>("Mill");
  EventsManager::OnBuilded(&mill);  // the saved game being rebuilt
  EXPECT_EQ(mill.spriteRenderer()->drawScale(), (engine::Vec2{1, 1}));
  EXPECT_TRUE(Pieces().empty());

  scene.AddService(std::make_unique<engine::AnimationSwitch>(engine::AnimationSwitch{true}));
  EventsManager::GameLoaded();
  EventsManager::OnBuilded(&mill);
  EventsManager::OnCollected(&mill);
  EXPECT_EQ(mill.spriteRenderer()->drawScale(), (engine::Vec2{1, 1}));
  EXPECT_TRUE(Pieces().empty());
  EXPECT_FALSE(effects->enabled());
}

}  // namespace
}  // namespace farm
