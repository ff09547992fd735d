// Animator clips as windows use them: "Open" shows and grows the window over its time, "Close"
// shrinks it and hides it at the end.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.hpp"
#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace engine {
namespace {

using testing::AddCentred;

// Clips are played on a window in a real scene: a trigger or flag starts a clip, and each RunFrame
// advances it by the frame time. Checks read the window's scale, opacity and active state between
// frames, so expected values are the elapsed share of the duration. This opening clip lasts 0.2 s
// and is also the base of the closing one, which swaps its ends. One test loads clips from JSON
// instead, to cover easing names.
AnimationClip OpenClip() {
  AnimationClip c;
  c.trigger = "Open";
  c.duration = 0.2f;
  c.activateAtStart = true;
  c.scale = true;
  c.scaleFrom = {0, 0, 1};
  c.scaleTo = {1, 1, 1};
  c.fade = true;
  c.opacityFrom = 0;
  c.opacityTo = 1;
  return c;
}

// Built from the opening clip so that both share duration and end poses. It must not activate the
// window at its start, only hide it at its end.
AnimationClip CloseClip() {
  AnimationClip c = OpenClip();
  c.trigger = "Close";
  c.activateAtStart = false;
  c.deactivateAtEnd = true;
  std::swap(c.scaleFrom, c.scaleTo);
  std::swap(c.opacityFrom, c.opacityTo);
  return c;
}

// The window starts inactive, as a closed window would, after one frame has run. The clip order
// matters: a test reaches the closing clip as items[1].
class WindowAnimation : public ::testing::Test {
 protected:
  WindowAnimation() {
    canvas = &scene.CreateObject("Canvas").AddComponent<Canvas>();
    window = &AddCentred(canvas->object(), "ShopWindow", {400, 300}).object();
    animator = &window->AddComponent<Animator>();
    animator->clips.items = {OpenClip(), CloseClip()};
    window->SetActive(false);
    scene.RunFrame(0.1f);
  }
  float ScaleX() const { return window->transform().localScale().x; }
  // Dereferenced without a check, so the window must have its FadeGroup by the time this is
  // called. The fixture itself adds none.
  float Opacity() const { return window->GetComponent<FadeGroup>()->opacity; }

  Scene scene;
  Canvas* canvas = nullptr;
  SceneObject* window = nullptr;
  Animator* animator = nullptr;
};

TEST_F(WindowAnimation, OpenActivatesAtOnceAndGrowsOverItsTime) {
  animator->SetTrigger("Open");
  // No frame has run yet: SetTrigger itself activates the window and applies the start pose, so it
  // cannot flash at full size first.
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 0);
  EXPECT_FLOAT_EQ(Opacity(), 0);
  // 0.05 s of 0.2 s is a quarter of the way. The next frame brings it to 0.15 s, three quarters.
  scene.RunFrame(0.05f);
  EXPECT_FLOAT_EQ(ScaleX(), 0.25f);
  scene.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(ScaleX(), 0.75f);
  EXPECT_FLOAT_EQ(Opacity(), 0.75f);
  scene.RunFrame(0.1f);  // overshoots the end: stops at the end pose
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  EXPECT_FLOAT_EQ(Opacity(), 1);
  EXPECT_FALSE(animator->playing());
  EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"Open"}));
}

TEST_F(WindowAnimation, CloseShrinksThenDeactivatesAtTheEnd) {
  animator->SetTrigger("Open");
  scene.RunFrame(0.2f);
  animator->SetTrigger("Close");
  scene.RunFrame(0.1f);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 0.5f);
  scene.RunFrame(0.1f);
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 0);
}

// A new trigger replaces the clip that is playing, so no leftover of the opening may show the
// window again. Five frames of 0.1 s are well past the 0.2 s duration. The history keeps the
// interrupted trigger too.
TEST_F(WindowAnimation, CloseDuringOpenWinsAndTheWindowStaysHidden) {
  animator->SetTrigger("Open");
  scene.RunFrame(0.1f);
  animator->SetTrigger("Close");
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.1f);
  EXPECT_FALSE(window->activeSelf());
  animator->SetTrigger("Open");
  for (int i = 0; i < 5; ++i) scene.RunFrame(0.1f);
  EXPECT_TRUE(window->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 1);
  EXPECT_EQ(animator->triggerHistory(), (std::vector<std::string>{"Open", "Close", "Open"}));
}

TEST_F(WindowAnimation, FlagsPlayOnChangeAndMovesDriveAnchoredPositionsOfChildren) {
  RectTransform& marker = AddCentred(*window, "Marker", {10, 10}, {0, -100});
  // The slide clip does not activate anything, so the window is shown by hand before it plays.
  window->SetActive(true);
  AnimationClip slide;
  slide.flag = "Selected";
  slide.target = "Marker";
  slide.duration = 0.2f;
  slide.move = true;
  slide.moveFrom = {0, -100};
  slide.moveTo = {0, 0};
  animator->clips.items.push_back(slide);
  animator->SetBool("Selected", true);
  scene.RunFrame(0.1f);
  // Half of the duration has passed, so the marker is halfway between -100 and 0. The next check
  // makes sure that the layout has carried the anchored position into the transform.
  EXPECT_FLOAT_EQ(marker.anchoredPosition.y, -50);
  EXPECT_FLOAT_EQ(marker.transform().localPosition().y, -50);
  animator->SetBool("Selected", true);  // no change: keeps playing where it is
  // The second half brings the marker to 0. Had the repeated SetBool restarted the clip, it would
  // be at -50 again.
  scene.RunFrame(0.1f);
  EXPECT_FLOAT_EQ(marker.anchoredPosition.y, 0);
  EXPECT_TRUE(animator->GetBool("Selected"));
  animator->SetBool("Selected", false);  // no clip for false
  EXPECT_FALSE(animator->playing());
}

// No frame runs in this test: with a zero duration, SetTrigger has to apply the end pose and hide
// the window itself, without dividing by the duration.
TEST_F(WindowAnimation, ClipWithoutDurationJumpsToItsEnd) {
  animator->clips.items[1].duration = 0;
  animator->SetTrigger("Open");
  animator->SetTrigger("Close");
  EXPECT_FALSE(window->activeSelf());
  EXPECT_FLOAT_EQ(ScaleX(), 0);
}

// Clips as scene files write them: the easing by name, slow at both ends for "SmoothStep".
TEST_F(WindowAnimation, EasingIsNamedInData) {
  const auto fields = nlohmann::json::parse(
      R"({"clips": [{"trigger": "Open", "duration": 1, "easing": "SmoothStep",
                     "scale": true, "scaleFrom": [0, 0, 1], "scaleTo": [1, 1, 1]},
                    {"trigger": "Close", "duration": 1, "easing": "Linear",
                     "scale": true, "scaleFrom": [1, 1, 1], "scaleTo": [0, 0, 1]}]})");
  PendingLinks links;
  JsonFieldReader reader(fields, LoadError{"farm.json", "ShopWindow", "", ""},
                         JsonFieldReader::Strings::ObjectPaths, links);
  animator->Fields(reader);
  ASSERT_TRUE(reader.Finish());
  // The clips in the data name no activation, so the window has to be active before they play.
  window->SetActive(true);
  animator->SetTrigger("Open");
  // At t = 0.25 the eased share is 3 · 0.0625 − 2 · 0.015625 = 0.15625, below the 0.25 that a
  // linear clip would give.
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(ScaleX(), 0.15625f);  // 3t² − 2t³
  scene.RunFrame(0.75f);
  animator->SetTrigger("Close");
  // The closing clip is linear from 1 to 0, so a quarter of its time leaves 0.75.
  scene.RunFrame(0.25f);
  EXPECT_FLOAT_EQ(ScaleX(), 0.75f);

  // An unknown easing name must fail the load and not fall back to a default, and the message has
  // to name a valid choice to help whoever edits the data.
  const auto unknown = nlohmann::json::parse(R"({"clips": [{"easing": "Bounce"}]})");
  JsonFieldReader bad(unknown, LoadError{"farm.json", "ShopWindow", "", ""},
                      JsonFieldReader::Strings::ObjectPaths, links);
  Animator other;
  other.Fields(bad);
  const LoadResult refused = bad.Finish();
  ASSERT_FALSE(refused);
  EXPECT_NE(refused.Description().find("SmoothStep"), std::string::npos) << refused.Description();
}

}  // namespace
}  // namespace engine
