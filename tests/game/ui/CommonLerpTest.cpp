// The screen-space follower: glides toward its target's screen point after every frame tick,
// by Speed x frame time of the way, and stops when the target is gone.
#include <gtest/gtest.h>

#include "engine/ui/Canvas.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/ui/CommonLerp.hpp"
#include "tests/game/support/PlotScene.hpp"

namespace farm {
namespace {

struct FollowerScene {
  FollowerScene()
      : plot([this](PlotScene& p) {
          engine::SceneObject& f = p.scene.CreateObject("ConfirmBuild");
          f.transform().SetPosition({100, 100, 0});
          follower = &f.AddComponent<CommonLerp>();
          follower->Offset = {0, 1, 0};
          engine::SceneObject& t = p.scene.CreateObject("Target");
          t.transform().SetPosition({2, 1, -1});
          target = &t.transform();
        }) {}

  engine::Vec3 Position() const { return follower->transform().position(); }

  CommonLerp* follower = nullptr;
  engine::Transform* target = nullptr;
  PlotScene plot;
};

TEST(CommonLerp, CoversHalfTheWayAtSpeedFiveAndATenthOfASecond) {
  FollowerScene s;
  s.follower->SetTarget(s.target);
  const engine::Vec3 goal = s.plot.camera->WorldToScreen({2, 2, -1});
  s.plot.Frame(0.1f);
  EXPECT_NEAR(s.Position().x, (100 + goal.x) / 2, 1e-3);
  EXPECT_NEAR(s.Position().y, (100 + goal.y) / 2, 1e-3);
  EXPECT_NEAR(s.Position().z, goal.z / 2, 1e-6);
  // A long frame takes it there and no further.
  s.plot.Frame(0.5f);
  EXPECT_NEAR(s.Position().x, goal.x, 1e-3);
  EXPECT_NEAR(s.Position().y, goal.y, 1e-3);
}

TEST(CommonLerp, FollowsTheTargetOnTheScreenAsTheCameraPans) {
  FollowerScene s;
  s.follower->SetTarget(s.target);
  s.plot.Frames(3, 0.5f);
  const engine::Vec3 before = s.Position();
  s.plot.Press({0, 0});
  s.plot.DragBy({1, 0}, 0.5f);
  s.plot.Frame(0.5f);
  // The plot moved right under the finger: so did the target's screen point.
  EXPECT_NEAR(s.Position().x - before.x, 1 / s.plot.camera->UnitsPerPixel(), 1e-2);
  EXPECT_NEAR(s.Position().y, before.y, 1e-3);
}

TEST(CommonLerp, StaysWithoutATargetOrWhenTheTargetIsGone) {
  FollowerScene s;
  s.plot.Frame(0.1f);
  EXPECT_EQ(s.Position(), (engine::Vec3{100, 100, 0}));

  s.follower->SetTarget(s.target);
  s.plot.scene.Destroy(s.target->object());
  s.plot.Frame(0.1f);  // the target leaves at the end of this frame
  const engine::Vec3 last = s.Position();
  s.plot.Frames(3, 0.1f);
  EXPECT_EQ(s.follower->target(), nullptr);
  EXPECT_EQ(s.Position(), last);
}

// A follower on a canvas, as the placement's confirm button: whole on the screen and below the
// HUD's band however near an edge its target is.
TEST(CommonLerp, OnACanvasItStaysOnTheScreenAndBelowTheTopBand) {
  CommonLerp* follower = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Transform* target = nullptr;
  PlotScene plot([&](PlotScene& p) {
    engine::SceneObject& c = p.scene.CreateObject("Canvas");
    canvas = &c.AddComponent<engine::Canvas>();
    engine::SceneObject& f = p.scene.CreateObject("ConfirmBuild", &c);
    f.AddComponent<engine::RectTransform>().sizeDelta = {84, 84};
    follower = &f.AddComponent<CommonLerp>();
    follower->keepClearTop = 100;
    target = &p.scene.CreateObject("Target").transform();
  });
  follower->SetTarget(target);
  const float scale = canvas->scaleFactor();
  const engine::ScreenRect screen = canvas->rect();
  const float half = 42 * scale;
  struct Case {
    const char* where;
    engine::Vec2 point;
    engine::Vec2 goal;
  };
  const Case cases[] = {
      {"the middle", {640, 360}, {640, 360}},
      {"above the screen's top", {640, -200}, {640, 100 * scale + half}},
      {"under the band", {640, 60}, {640, 100 * scale + half}},
      {"past the right edge", {screen.right() + 50, 400}, {screen.right() - half, 400}},
      {"the bottom left corner", {0, screen.bottom()}, {half, screen.bottom() - half}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const engine::Vec2 world = plot.camera->ScreenToWorld(c.point);
    target->SetPosition({world.x, world.y, 0});
    plot.Frame(1.0f);  // long enough to arrive
    EXPECT_NEAR(follower->transform().position().x, c.goal.x, 0.5f);
    EXPECT_NEAR(follower->transform().position().y, c.goal.y, 0.5f);
  }
}

// Beside an element of a canvas drawn over it (the task rows), the follower steps out by the
// shorter way, left of it or up over it, while that element shows.
TEST(CommonLerp, ItStepsOutFromUnderAnElementItKeepsClearOf) {
  CommonLerp* follower = nullptr;
  engine::RectTransform* rows = nullptr;
  PlotScene plot([&](PlotScene& p) {
    engine::SceneObject& c = p.scene.CreateObject("Canvas");
    c.AddComponent<engine::Canvas>();
    engine::SceneObject& f = p.scene.CreateObject("ConfirmBuild", &c);
    f.AddComponent<engine::RectTransform>().sizeDelta = {80, 80};
    follower = &f.AddComponent<CommonLerp>();
    engine::SceneObject& over = p.scene.CreateObject("OverCanvas");
    over.AddComponent<engine::Canvas>().sortingOrder = 25;
    engine::SceneObject& r = p.scene.CreateObject("TaskRows", &over);
    rows = &r.AddComponent<engine::RectTransform>();
    rows->anchorMin = rows->anchorMax = rows->pivot = {0.5f, 0.5f};
    rows->sizeDelta = {400, 200};
    follower->keepClearOf.items.emplace_back(rows);
  });
  plot.Frame(0.1f);
  const engine::ScreenRect o = rows->rect();
  ASSERT_FALSE(o.Empty());
  const float half = follower->object().GetComponent<engine::RectTransform>()->rect().w / 2;
  struct Case {
    const char* where;
    engine::Vec2 point;
    engine::Vec2 goal;
  };
  const Case cases[] = {
      {"over its left edge", {o.x + 10, o.y + 100}, {o.x - half, o.y + 100}},
      {"over its top edge", {o.x + 200, o.y + 10}, {o.x + 200, o.y - half}},
      {"clear of it", {o.x - 100, o.y + 100}, {o.x - 100, o.y + 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const engine::Vec3 goal = follower->Goal({c.point.x, c.point.y, 0});
    EXPECT_NEAR(goal.x, c.goal.x, 0.5f);
    EXPECT_NEAR(goal.y, c.goal.y, 0.5f);
  }
  // Folded away, the rows leave the follower where its target is.
  rows->object().SetActive(false);
  const engine::Vec3 goal = follower->Goal({o.x + 10, o.y + 100, 0});
  EXPECT_NEAR(goal.x, o.x + 10, 0.5f);
}

}  // namespace
}  // namespace farm
