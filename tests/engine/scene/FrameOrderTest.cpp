// The runtime's contract: hook order within a frame and across a scene's start.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

// Entries keep the order of the calls, so comparing the whole list checks order, repeats and
// absences at once. Recorders hold a plain pointer to it, so it has to outlive them.
class Journal {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::vector<std::string>& entries() const { return entries_; }
  void Clear() { entries_.clear(); }

 private:
  std::vector<std::string> entries_;
};

// Each hook writes its tag and a short hook name: tag "a" in OnLateFrame gives "a:late". Because
// the tag tells instances apart, several recorders can share one journal and show how their hooks
// interleave.
class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  explicit Recorder(Journal& journal, std::string tag) : journal_(&journal), tag_(std::move(tag)) {}
  template <class V>
  void Fields(V&) {}
  void OnCreate() override { journal_->Add(tag_ + ":create"); }
  void OnFirstFrame() override { journal_->Add(tag_ + ":first"); }
  void OnFrame() override { journal_->Add(tag_ + ":frame"); }
  void OnLateFrame() override { journal_->Add(tag_ + ":late"); }
  void OnPointerDown() override { journal_->Add(tag_ + ":down"); }
  void OnDestroyed() override { journal_->Add(tag_ + ":destroyed"); }

 private:
  Journal* journal_;
  std::string tag_;
};

// A frame system that writes its steps into the journal, to see where they fall.
class StepRecorder : public FrameSystem {
 public:
  explicit StepRecorder(Journal& journal) : journal_(&journal) {}
  void PhysicsStep(Scene&) override { journal_->Add("physics"); }
  void PointerStep(Scene&) override { journal_->Add("pointer"); }
  void DrawStep(Scene&) override { journal_->Add("draw"); }

 private:
  Journal* journal_;
};

class FrameOrder : public ::testing::Test {
 protected:
  FrameOrder() { scene.SetClock(&clock); }
  // Members are destroyed in reverse order, so the scene goes first, while the clock and the
  // journal its components point to still exist. Keep the scene declared last.
  SimulatedClock clock;
  Journal journal;
  Scene scene;
};

TEST_F(FrameOrder, OneFrameRunsItsStepsInOrder) {
  scene.AddService(std::make_unique<StepRecorder>(journal));
  scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
  // Outside a load the creation hook runs as soon as the component is added, so "a:create" is
  // already written here and has to be dropped before the frame is compared.
  journal.Clear();
  scene.RunFrame(0.1f);
  // The first-frame hook comes before the physics and pointer steps, and the tick comes after
  // both. Drawing is last, so it follows the late hooks.
  const std::vector<std::string> expected = {"a:first", "physics", "pointer",
                                             "a:frame", "a:late",  "draw"};
  EXPECT_EQ(journal.entries(), expected);
}

TEST_F(FrameOrder, LoadingRunsEveryCreationHookBeforeAnyFirstFrameHook) {
  {
    // The load lasts as long as this object does: the closing brace ends it and runs the creation
    // hooks that were held back. Hence the inner scope.
    auto loading = scene.BeginLoading();
    scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
    scene.CreateObject("b").AddComponent<Recorder>(journal, "b");
    EXPECT_TRUE(journal.entries().empty()) << "creation hooks wait until the load closes";
  }
  scene.RunFrame(0.1f);
  // The hooks go in passes, not component by component: "b:first" comes before "a:frame", so a
  // tick can count on every first-frame hook of the load having run. Within a pass the order is
  // that of creation.
  const std::vector<std::string> expected = {"a:create", "b:create", "a:first", "b:first",
                                             "a:frame",  "b:frame",  "a:late",  "b:late"};
  EXPECT_EQ(journal.entries(), expected);
}

class FailingCreation : public ComponentOf<FailingCreation> {
 public:
  static constexpr const char* kTypeName = "FailingCreation";
  template <class V>
  void Fields(V&) {}
  void OnCreate() override { throw std::runtime_error("no catalogue"); }
};

// The hook runs while the loading object is being destroyed, so its exception has to leave a
// destructor. That only works if the destructor is declared noexcept(false); otherwise the program
// would terminate. Loading must also be over afterwards.
TEST_F(FrameOrder, CreationHookThatThrowsAtTheEndOfALoadReachesTheLoader) {
  auto load = [&] {
    auto loading = scene.BeginLoading();
    scene.CreateObject("a").AddComponent<FailingCreation>();
  };
  EXPECT_THROW(load(), std::runtime_error);
  EXPECT_FALSE(scene.IsLoading());
}

// Here the scope closes during stack unwinding, when a second exception escaping from a hook would
// terminate the program. The half-loaded component stays silent in the next frame too: neither a
// late creation hook nor a tick.
TEST_F(FrameOrder, LoadLeftByAnExceptionRunsNoCreationHook) {
  auto load = [&] {
    auto loading = scene.BeginLoading();
    scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
    throw std::runtime_error("broken file");
  };
  EXPECT_THROW(load(), std::runtime_error);
  EXPECT_FALSE(scene.IsLoading());
  scene.RunFrame(0.1f);
  EXPECT_TRUE(journal.entries().empty());
}

TEST_F(FrameOrder, SwitchedOffComponentWaitsForItsFirstFrameAndGetsNoTicks) {
  auto& r = scene.CreateObject("a").AddComponent<Recorder>(journal, "a");
  r.SetEnabled(false);
  journal.Clear();
  scene.RunFrame(0.1f);
  scene.RunFrame(0.1f);
  EXPECT_TRUE(journal.entries().empty());
  // Hooks the engine delivers for input still reach it.
  r.OnPointerDown();
  EXPECT_EQ(journal.entries(), std::vector<std::string>{"a:down"});

  journal.Clear();
  r.SetEnabled(true);
  scene.RunFrame(0.1f);
  // No "a:create" here: it ran when the component was added, before it was switched off. Only the
  // first-frame hook was still owed, and it runs in the same frame as the first tick.
  const std::vector<std::string> expected = {"a:first", "a:frame", "a:late"};
  EXPECT_EQ(journal.entries(), expected);
}

TEST_F(FrameOrder, InactiveObjectIsCreatedWhenFirstActivated) {
  SceneObject& parent = scene.CreateObject("parent");
  parent.SetActive(false);
  // The child itself is never switched off; its inactive parent alone holds back the creation
  // hook.
  parent.CreateChild("child").AddComponent<Recorder>(journal, "child");
  scene.RunFrame(0.1f);
  EXPECT_TRUE(journal.entries().empty());
  parent.SetActive(true);
  scene.RunFrame(0.1f);
  const std::vector<std::string> expected = {"child:create", "child:first", "child:frame",
                                             "child:late"};
  EXPECT_EQ(journal.entries(), expected);
}

// One that sets itself up with the scene even where its object is inactive.
class StartingRecorder : public ComponentOf<StartingRecorder, Recorder> {
 public:
  static constexpr const char* kTypeName = "StartingRecorder";
  using ComponentOf::ComponentOf;
  bool StartsWithScene() const override { return true; }
};

TEST_F(FrameOrder, ComponentStartingWithTheSceneIsSetUpOnAnInactiveObjectButTicksOnlyOnceShown) {
  SceneObject* panel = nullptr;
  {
    auto loading = scene.BeginLoading();
    panel = &scene.CreateObject("panel");
    panel->SetActive(false);
    panel->CreateChild("content").AddComponent<StartingRecorder>(journal, "starter");
    panel->CreateChild("other").AddComponent<Recorder>(journal, "plain");
    auto& off = panel->CreateChild("off").AddComponent<StartingRecorder>(journal, "off");
    off.SetEnabled(false);
  }
  // "plain" is missing because its object is inactive. "off" is present because a disabled
  // component still gets its creation hook; only its first-frame hook waits.
  EXPECT_EQ(journal.entries(), (std::vector<std::string>{"starter:create", "off:create"}));
  journal.Clear();
  scene.RunFrame(0.1f);
  scene.RunFrame(0.1f);
  EXPECT_EQ(journal.entries(), std::vector<std::string>{"starter:first"})
      << "a switched-off one still waits, and nothing ticks while hidden";

  journal.Clear();
  panel->SetActive(true);
  scene.RunFrame(0.1f);
  // "plain" catches up on both setup hooks, while "starter" repeats neither and goes straight to
  // ticking. "off" is still disabled, so it adds nothing even though its object is now shown.
  EXPECT_EQ(journal.entries(),
            (std::vector<std::string>{"plain:create", "plain:first", "starter:frame", "plain:frame",
                                      "starter:late", "plain:late"}));

  // A copy made under a hidden parent sets itself up at once as well.
  panel->SetActive(false);
  SceneObject model("model");
  model.AddComponent<StartingRecorder>(journal, "copy");
  journal.Clear();
  scene.Copy(model, panel);
  // The journal and the tag reach the copy although Fields lists neither; without them this entry
  // could not appear.
  EXPECT_EQ(journal.entries(), std::vector<std::string>{"copy:create"});
  scene.RunFrame(0.1f);
  EXPECT_EQ(journal.entries(), (std::vector<std::string>{"copy:create", "copy:first"}));
}

TEST_F(FrameOrder, DestructionTakesEffectAtTheEndOfTheFrame) {
  SceneObject& doomed = scene.CreateObject("doomed");
  doomed.AddComponent<Recorder>(journal, "d");
  SceneObject& child = doomed.CreateChild("child");
  // Handles are needed because the plain references dangle once the frame has removed the objects.
  // A handle turns false instead, and the child's does so along with its parent's.
  Ref<SceneObject> handle(doomed);
  Ref<SceneObject> child_handle(child);
  scene.RunFrame(0.1f);
  journal.Clear();

  scene.Destroy(doomed);
  EXPECT_TRUE(handle) << "still there until the frame ends";
  scene.RunFrame(0.1f);
  // The doomed object still gets a full tick and late hook in its last frame, with the destroyed
  // hook after both.
  const std::vector<std::string> expected = {"d:frame", "d:late", "d:destroyed"};
  EXPECT_EQ(journal.entries(), expected);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(child_handle);
  EXPECT_EQ(scene.FindActive("doomed"), nullptr);
  EXPECT_TRUE(scene.components().empty());
}

// Removal has two stages: lookup by type stops finding the component at once, but the component
// itself lives until the frame ends.
TEST_F(FrameOrder, ComponentRemovedAtRunTimeLeavesAtTheEndOfTheFrame) {
  SceneObject& object = scene.CreateObject("o");
  auto& r = object.AddComponent<Recorder>(journal, "r");
  Ref<Recorder> handle(r);
  object.RemoveComponent(r);
  EXPECT_EQ(object.GetComponent<Recorder>(), nullptr) << "no longer found once removed";
  scene.RunFrame(0.1f);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(object.components().empty());
}

// A pause hook that adds components to its own object: the walk must not read the list as it
// grows (under the address sanitizer that is an error), and the new ones wait for the next pause.
class GrowsOnPause : public ComponentOf<GrowsOnPause> {
 public:
  static constexpr const char* kTypeName = "GrowsOnPause";
  explicit GrowsOnPause(Journal& journal) : journal_(&journal) {}
  template <class V>
  void Fields(V&) {}
  void OnPause(bool paused) override {
    journal_->Add(paused ? "pause" : "resume");
    // Eight additions are meant to outgrow the list's storage while the pause is still walking it.
    for (int i = 0; i < 8; ++i) object().AddComponent<Recorder>(*journal_, "added");
  }

 private:
  Journal* journal_;
};

TEST_F(FrameOrder, PauseHookThatAddsComponentsToItsObject) {
  SceneObject& o = scene.CreateObject("o");
  o.AddComponent<GrowsOnPause>(journal);
  o.AddComponent<Recorder>(journal, "after");  // still to be walked when the list grows
  journal.Clear();
  scene.SendPause(true);
  EXPECT_EQ(journal.entries().front(), "pause");
  // The two original components plus the eight added by a single pause call; a second call would
  // make it 18.
  EXPECT_EQ(o.components().size(), 10u);
  EXPECT_EQ(std::count(journal.entries().begin(), journal.entries().end(), "pause"), 1);
}

// The hidden "Canvas" comes first in scene order, so a search that ignored activity would return
// its "OkB" instead of the one in the shop.
TEST_F(FrameOrder, FindActiveMatchesTheEndOfAPathInSceneOrder) {
  SceneObject& hidden = scene.CreateObject("Canvas");
  hidden.CreateChild("OkB");
  hidden.SetActive(false);
  SceneObject& shown = scene.CreateObject("Shop");
  SceneObject& ok = shown.CreateChild("Panel").CreateChild("OkB");
  EXPECT_EQ(scene.FindActive("OkB"), &ok);
  EXPECT_EQ(scene.FindActive("Panel/OkB"), &ok);
  EXPECT_EQ(scene.FindActive("Shop/Panel/OkB"), &ok);
  EXPECT_EQ(scene.FindActive("nel/OkB"), nullptr) << "names match whole";
  EXPECT_EQ(scene.FindActive("Missing"), nullptr);
}

}  // namespace
}  // namespace engine
