// Windows: the open and close events (raised before the flag changes), the animator triggers,
// and the bottom panel's button swap and its folding while windows stand over the farm.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/ui/Animator.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/EventsManager.hpp"
#include "game/ui/CommonAnimator.hpp"
#include "game/ui/DownButtonsPanel.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

// A window over the farm, as the shop or the inventory is.
class OverTheFarm : public engine::ComponentOf<OverTheFarm, Window> {
 public:
  static constexpr const char* kTypeName = "OverTheFarm";
  engine::Animator* animator() const override { return nullptr; }
  void SetAnimator(engine::Animator*) override {}
  template <class V>
  void Fields(V&) {}
};

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { EventsManager::ResetForTests(); }
  void TearDown() override { EventsManager::ResetForTests(); }

  engine::Scene scene;
};

TEST_F(WindowTest, OpensAndClosesOnceWithListenersSeeingTheOldState) {
  CommonAnimator* window = nullptr;
  engine::Animator* anim = nullptr;
  {
    auto loading = scene.BeginLoading();
    engine::SceneObject& object = scene.CreateObject("CancelBuild");
    anim = &object.AddComponent<engine::Animator>();
    window = &object.AddComponent<CommonAnimator>();
    window->anim = anim;
  }
  scene.RunFrame(0.02f);

  std::vector<std::string> seen;
  const auto opened = OpenWindow::Callable(this, [&seen](Window* w) {
    seen.push_back(std::string("open, was ") + (w->Opened() ? "open" : "closed"));
  });
  const auto closed = CloseWindow::Callable(this, [&seen](Window* w) {
    seen.push_back(std::string("close, was ") + (w->Opened() ? "open" : "closed"));
  });
  EventsManager::OpenWindowHandler.Subscribe(opened);
  EventsManager::CloseWindowHandler.Subscribe(closed);
  EventRecorder opens(EventsManager::OpenWindowHandler);

  window->Open();
  window->Open();
  EXPECT_TRUE(window->Opened());
  window->Close();
  EXPECT_FALSE(window->Opened());

  EXPECT_THAT(seen, ElementsAre("open, was closed", "close, was open"));
  EXPECT_THAT(opens.Values<0>(), ElementsAre(window));
  EXPECT_THAT(anim->triggerHistory(), ElementsAre("Open", "Close"));
  EXPECT_EQ(window->animator(), anim);
}

TEST_F(WindowTest, ClosingAClosedWindowDoesNothing) {
  CommonAnimator* window = nullptr;
  engine::Animator* anim = nullptr;
  {
    auto loading = scene.BeginLoading();
    engine::SceneObject& object = scene.CreateObject("Window");
    anim = &object.AddComponent<engine::Animator>();
    window = &object.AddComponent<CommonAnimator>();
    window->SetAnimator(anim);
  }
  scene.RunFrame(0.02f);
  EventRecorder closes(EventsManager::CloseWindowHandler);
  window->Close();
  EXPECT_TRUE(closes.empty());
  EXPECT_TRUE(anim->triggerHistory().empty());
  EXPECT_FALSE(window->Opened());
}

class DownButtonsPanelTest : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    auto loading = scene.BeginLoading();
    engine::SceneObject& object = scene.CreateObject("DownButtons");
    anim = &object.AddComponent<engine::Animator>();
    panel = &object.AddComponent<DownButtonsPanel>();
    openB = &scene.CreateObject("OpenB").AddComponent<engine::Button>();
    closeB = &scene.CreateObject("CloseB").AddComponent<engine::Button>();
    panel->anim = anim;
    panel->OpenB = openB;
    panel->CloseB = closeB;
  }
  void Start() { scene.RunFrame(0.02f); }
  OverTheFarm& AddWindow(const char* name) {
    auto loading = scene.BeginLoading();
    return scene.CreateObject(name).AddComponent<OverTheFarm>();
  }
  bool OpenShown() const { return openB->object().activeSelf(); }
  bool CloseShown() const { return closeB->object().activeSelf(); }

  engine::Animator* anim = nullptr;
  DownButtonsPanel* panel = nullptr;
  engine::Button* openB = nullptr;
  engine::Button* closeB = nullptr;
};

TEST_F(DownButtonsPanelTest, ItsButtonsOpenAndCloseItAndSwap) {
  Start();
  openB->Click();
  EXPECT_TRUE(panel->Opened());
  EXPECT_FALSE(OpenShown());
  EXPECT_TRUE(CloseShown());
  closeB->Click();
  EXPECT_FALSE(panel->Opened());
  EXPECT_TRUE(OpenShown());
  EXPECT_FALSE(CloseShown());
  EXPECT_THAT(anim->triggerHistory(), ElementsAre("Open", "Close"));
}

TEST_F(DownButtonsPanelTest, SwapsTheButtonsEvenWhenTheWindowDoesNotChange) {
  // The scene shows both: a close of the closed panel still sets the buttons right.
  Start();
  EventRecorder closes(EventsManager::CloseWindowHandler);
  panel->Close();
  EXPECT_TRUE(OpenShown());
  EXPECT_FALSE(CloseShown());
  EXPECT_TRUE(closes.empty());
  panel->Open();
  panel->Open();
  EXPECT_FALSE(OpenShown());
  EXPECT_TRUE(CloseShown());
  EXPECT_THAT(anim->triggerHistory(), ElementsAre("Open"));
}

TEST_F(DownButtonsPanelTest, OpeningTheShopFoldsIt) {
  Start();
  panel->Open();
  EventRecorder closes(EventsManager::CloseWindowHandler);
  EventsManager::OnOpenShop();
  EXPECT_FALSE(panel->Opened());
  EXPECT_THAT(closes.Values<0>(), ElementsAre(panel));
  EXPECT_TRUE(OpenShown());
  EXPECT_FALSE(CloseShown());
}

TEST_F(DownButtonsPanelTest, ADestroyedPanelNoLongerHearsTheShopOrItsButtons) {
  Start();
  scene.Destroy(panel->object());
  scene.RunFrame(0.02f);
  EventsManager::OnOpenShop();
  EXPECT_EQ(EventsManager::onOpenShop.HandlerCount(), 0u);
  // The buttons outlive the panel: a click of either swaps nothing.
  EventRecorder opens(EventsManager::OpenWindowHandler);
  openB->Click();
  closeB->Click();
  EXPECT_TRUE(opens.empty());
  EXPECT_TRUE(OpenShown());
  EXPECT_TRUE(CloseShown());
}

// While any window stands over the farm the panel is folded with neither of its buttons live,
// and it comes back once the last of them has closed, as the player had left it.
TEST_F(DownButtonsPanelTest, WindowsOverTheFarmFoldItUntilTheLastOneCloses) {
  OverTheFarm& shop = AddWindow("Shop");
  OverTheFarm& dialog = AddWindow("Dialog");
  CommonAnimator* cancel = nullptr;
  {
    auto loading = scene.BeginLoading();
    cancel = &scene.CreateObject("CancelBuild").AddComponent<CommonAnimator>();
  }
  panel->openAtStart = true;
  Start();
  ASSERT_TRUE(panel->Opened());

  shop.Open();
  EXPECT_FALSE(panel->Opened());
  EXPECT_FALSE(OpenShown());
  EXPECT_FALSE(CloseShown());
  dialog.Open();
  // The shop's own event folds it as well, and still leaves no button live.
  EventsManager::OnOpenShop();
  EXPECT_FALSE(OpenShown());
  dialog.Close();
  EXPECT_FALSE(panel->Opened());
  shop.Close();
  EXPECT_TRUE(panel->Opened());
  EXPECT_FALSE(OpenShown());
  EXPECT_TRUE(CloseShown());

  // The placement's buttons stand on the farm: they fold nothing.
  cancel->Open();
  EXPECT_TRUE(panel->Opened());
  cancel->Close();

  // Folded by the player, it stays folded after a window, with its unfold button back.
  closeB->Click();
  shop.Open();
  EXPECT_FALSE(OpenShown());
  shop.Close();
  EXPECT_FALSE(panel->Opened());
  EXPECT_TRUE(OpenShown());
  EXPECT_FALSE(CloseShown());
}

}  // namespace
}  // namespace farm
