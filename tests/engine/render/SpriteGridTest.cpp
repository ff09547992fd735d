// A frame draws only the sprites filed near the view: every way a sprite can come into view
// (moved, its parent moved or scaled, given a bigger picture, the camera panning to it, made
// there) must show in the next frame, and one that left must not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

constexpr std::uint32_t kRed = 0xD02020;

class SpriteGridDrawing : public testing::RenderFixture {
 public:
  using RenderFixture::camera;
  using RenderFixture::scene;
  // A red 2 × 2 sprite on a child of "holder", far out of view (60 units to the right).
  void MakeFarSprite() {
    holder = &scene.CreateObject("holder");
    holder->transform().SetPosition({60, 0, 0});
    child = &holder->CreateChild("sprite");
    sprite = &child->AddComponent<SpriteRenderer>();
    sprite->SetSprite(red.get());
  }
  // Everything but the camera leaves; the camera goes back to the origin.
  void ClearScene() {
    for (const auto& root : scene.roots()) {
      if (root->name() != "Main Camera") scene.Destroy(*root);
    }
    camera->transform().SetPosition({0, 0, -10});
    scene.RunFrame(0.1f);
  }
  std::uint32_t CentreAfterAFrame() {
    renderer.DrawFrame(scene);
    const Vec3 centre = camera->transform().position();
    return At(centre.x, centre.y);
  }
  std::shared_ptr<Sprite> red = Solid(kRed);
  std::shared_ptr<Sprite> big = Solid(kRed, 122, 2);
  SceneObject* holder = nullptr;
  SceneObject* child = nullptr;
  SpriteRenderer* sprite = nullptr;
};

TEST_F(SpriteGridDrawing, WhateverBringsASpriteIntoViewShowsInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(SpriteGridDrawing&)> change;
  };
  const std::vector<Case> cases = {
      {"the object moves", [](SpriteGridDrawing& t) { t.child->transform().SetPosition({}); }},
      {"its parent moves",
       [](SpriteGridDrawing& t) { t.holder->transform().SetLocalPosition({}); }},
      {"its parent grows",
       [](SpriteGridDrawing& t) {
         t.holder->transform().SetLocalScale({61, 1, 1});
       }},
      {"it is given a bigger picture",
       [](SpriteGridDrawing& t) { t.sprite->SetSprite(t.big.get()); }},
      {"the camera pans to it",
       [](SpriteGridDrawing& t) {
         t.camera->transform().SetPosition({60, 0, -10});
         t.child->transform().SetPosition({60, 0, 0});
       }},
      {"it moves under a parent in view",
       [](SpriteGridDrawing& t) {
         SceneObject& here = t.scene.CreateObject("here");
         t.child->SetParent(&here);
         here.transform().SetPosition({-60, 0, 0});
       }},
      {"a copy is made in view",
       [](SpriteGridDrawing& t) {
         t.scene.Copy(*t.child, nullptr, Vec3{0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeFarSprite();
    ASSERT_EQ(CentreAfterAFrame(), testing::kBackground);
    c.change(*this);
    EXPECT_EQ(CentreAfterAFrame(), kRed);
    ClearScene();
  }
}

TEST_F(SpriteGridDrawing, SpritesThatLeaveTheViewOrTheSceneAreNotDrawn) {
  MakeFarSprite();
  child->transform().SetPosition({0, 0, 0});
  ASSERT_EQ(CentreAfterAFrame(), kRed);
  child->transform().SetPosition({60, 0, 0});
  EXPECT_EQ(CentreAfterAFrame(), testing::kBackground) << "moved away";
  child->transform().SetPosition({0, 0, 0});
  ASSERT_EQ(CentreAfterAFrame(), kRed);
  scene.Destroy(*holder);
  scene.RunFrame(0.1f);
  EXPECT_EQ(CentreAfterAFrame(), testing::kBackground) << "destroyed";
  EXPECT_EQ(renderer.spritesDrawn(), 0u);
}

}  // namespace
}  // namespace engine
