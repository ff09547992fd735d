// A frame in which nothing drawn changed is not drawn again: every change a player could see
// draws the next frame, and what cannot be seen draws none.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/render/RenderFixture.hpp"

namespace engine {
namespace {

constexpr std::uint32_t kRed = 0xD02020;
constexpr std::uint32_t kBlue = 0x2040E0;

class IdleFrames : public testing::RenderFixture {
 public:
  using RenderFixture::camera;
  using RenderFixture::renderer;
  using RenderFixture::scene;
  // Frames drawn by one frame step.
  std::int64_t DrawnByAFrame() {
    const std::int64_t before = renderer.framesDrawn();
    Draw();
    return renderer.framesDrawn() - before;
  }
  SpriteRenderer* crop = nullptr;
  SpriteRenderer* far = nullptr;
};

TEST_F(IdleFrames, WhatShowsDrawsTheNextFrameAndThenNothingMore) {
  struct Case {
    const char* what;
    std::function<void(IdleFrames&)> change;
    bool shows;
  };
  const std::vector<Case> cases = {
      {"nothing", [](IdleFrames&) {}, false},
      {"the object moves",
       [](IdleFrames& t) {
         t.crop->transform().SetPosition({1, 0, 0});
       },
       true},
      {"the object is put where it is",
       [](IdleFrames& t) {
         t.crop->transform().SetPosition({0, 0, 0});
       },
       false},
      {"the object grows",
       [](IdleFrames& t) {
         t.crop->transform().SetLocalScale({2, 2, 1});
       },
       true},
      {"the tint changes",
       [](IdleFrames& t) {
         t.crop->SetColor({0, 0, 1, 1});
       },
       true},
      {"the tint is set to what it is", [](IdleFrames& t) { t.crop->SetColor(Color::White()); },
       false},
      {"the drawing order changes", [](IdleFrames& t) { t.crop->SetSortingOrder(3); }, true},
      {"it is mirrored", [](IdleFrames& t) { t.crop->SetFlipX(true); }, true},
      {"it is switched off", [](IdleFrames& t) { t.crop->SetEnabled(false); }, true},
      {"its object is deactivated", [](IdleFrames& t) { t.crop->object().SetActive(false); }, true},
      {"it is given another picture", [](IdleFrames& t) { t.crop->SetSprite(t.far->sprite()); },
       true},
      {"it leaves the scene", [](IdleFrames& t) { t.scene.Destroy(t.crop->object()); }, true},
      {"the camera pans",
       [](IdleFrames& t) {
         t.camera->transform().SetPosition({1, 0, -10});
       },
       true},
      {"the camera zooms", [](IdleFrames& t) { t.camera->orthographicSize = 4; }, true},
      {"the background changes",
       [](IdleFrames& t) {
         t.camera->background = {0, 0, 0, 1};
       },
       true},
      {"the scene's sprites are hidden", [](IdleFrames& t) { t.renderer.SetSpritesShown(false); },
       true},
      {"something moves out of view",
       [](IdleFrames& t) {
         t.far->transform().SetPosition({70, 0, 0});
       },
       false},
      {"the renderer is told to draw", [](IdleFrames& t) { t.renderer.Invalidate(); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    crop = &Place("crop", Solid(kRed), {0, 0, 0});
    far = &Place("far", Solid(kBlue), {60, 0, 0});
    ASSERT_EQ(DrawnByAFrame(), 1);
    ASSERT_EQ(At(0, 0), kRed);
    ASSERT_EQ(DrawnByAFrame(), 0) << "nothing changed since";

    c.change(*this);
    // (An object destroyed leaves at the end of the frame: the frame after shows it gone.)
    EXPECT_EQ(DrawnByAFrame() + DrawnByAFrame(), c.shows ? 1 : 0);
    EXPECT_EQ(DrawnByAFrame(), 0) << "and nothing since";

    for (const auto& root : scene.roots()) {
      if (root->name() != "Main Camera") scene.Destroy(*root);
    }
    camera->transform().SetPosition({0, 0, -10});
    camera->orthographicSize = 5;
    camera->background = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1};
    renderer.SetSpritesShown(true);
    Draw();
  }
}

TEST_F(IdleFrames, AFrameLeftUndrawnStillShowsTheScene) {
  SpriteRenderer& crop = Place("crop", Solid(0xFFFFFF), {0, 0, 0});
  crop.SetColor({1, 0, 0, 1});
  Draw();
  for (int i = 0; i < 3; ++i) Draw();
  EXPECT_EQ(renderer.framesSkipped(), 3);
  EXPECT_EQ(At(0, 0), 0xFF0000u);
  crop.SetColor({0, 0, 1, 1});
  Draw();
  EXPECT_EQ(At(0, 0), 0x0000FFu) << "the change shows in the next frame";
}

TEST_F(IdleFrames, APlainDrawPassDrawsEveryFrameWhileItIsThere) {
  Place("crop", Solid(kRed), {0, 0, 0});
  Draw();
  const auto pass = renderer.AddDrawPass([](Scene&, Painter& p) {
    p.FillRect({0, 0, 10, 10}, Color::Green());
  });
  EXPECT_EQ(DrawnByAFrame(), 1);
  EXPECT_EQ(DrawnByAFrame(), 1) << "a pass cannot tell whether what it draws changed";
  renderer.RemoveDrawPass(pass);
  EXPECT_EQ(DrawnByAFrame(), 1) << "the frame without it";
  EXPECT_EQ(renderer.PixelAt(5, 5), testing::kBackground);
  EXPECT_EQ(DrawnByAFrame(), 0);
}

// A layer that tells no change while what it draws changes.
class UnreportedLayer : public DrawLayer {
 public:
  explicit UnreportedLayer(Color& colour) : colour_(colour) {}
  bool Prepare(Scene&, Painter&) override { return false; }
  void Draw(Scene&, Painter& painter) override { painter.FillRect({0, 0, 10, 10}, colour_); }

 private:
  Color& colour_;
};

TEST_F(IdleFrames, TheCheckOfUndrawnFramesFindsAChangeNobodyReported) {
  Color colour = Color::Green();
  renderer.AddLayer(std::make_unique<UnreportedLayer>(colour));
  renderer.SetCheckingSkips(true);
  Draw();
  Draw();
  EXPECT_EQ(renderer.staleSkips(), 0);
  EXPECT_EQ(renderer.framesSkipped(), 1);
  colour = Color::Red();
  Draw();
  EXPECT_EQ(renderer.staleSkips(), 1);
}

}  // namespace
}  // namespace engine
