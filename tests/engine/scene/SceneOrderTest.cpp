// What the scene answers without walking all of it: the scene order of two objects, the lists
// of its components as they come and go, and the few components that hear the pause and the
// quit. Each is checked against the walk it replaces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

class Plain : public ComponentOf<Plain> {
 public:
  static constexpr const char* kTypeName = "Plain";
  template <class V>
  void Fields(V&) {}
};

class Marked : public ComponentOf<Marked> {
 public:
  static constexpr const char* kTypeName = "Marked";
  template <class V>
  void Fields(V&) {}
};

// Writes its name when paused or quit.
class Listener : public ComponentOf<Listener> {
 public:
  static constexpr const char* kTypeName = "Listener";
  Listener(std::vector<std::string>& heard, std::string name)
      : heard_(&heard), name_(std::move(name)) {}
  template <class V>
  void Fields(V&) {}
  void OnPause(bool paused) override { heard_->push_back(name_ + (paused ? ":pause" : ":resume")); }
  void OnQuit() override { heard_->push_back(name_ + ":quit"); }

 private:
  std::vector<std::string>* heard_;
  std::string name_;
};

class SceneOrder : public ::testing::Test {
 protected:
  SceneOrder() { scene.SetClock(&clock); }

  // Every pair of objects compares as AllObjects() lists them.
  void ExpectOrderOfTheWalk() const {
    const std::vector<SceneObject*> walk = scene.AllObjects();
    for (std::size_t i = 0; i < walk.size(); ++i) {
      EXPECT_FALSE(Scene::InSceneOrder(*walk[i], *walk[i]));
      for (std::size_t j = i + 1; j < walk.size(); ++j) {
        ASSERT_TRUE(Scene::InSceneOrder(*walk[i], *walk[j]))
            << walk[i]->Path() << " before " << walk[j]->Path();
        ASSERT_FALSE(Scene::InSceneOrder(*walk[j], *walk[i]))
            << walk[j]->Path() << " after " << walk[i]->Path();
      }
    }
  }

  SimulatedClock clock;
  Scene scene;
};

TEST_F(SceneOrder, TwoObjectsCompareAsTheWalkOverTheSceneListsThem) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B");
  SceneObject& a1 = a.CreateChild("A1");
  a1.CreateChild("A1x");
  SceneObject& a2 = a.CreateChild("A2");
  SceneObject& c = scene.CreateObject("C");
  b.CreateChild("B1");
  ExpectOrderOfTheWalk();

  // Moved under another parent an object goes last among its new siblings; made a root, last
  // among the roots; taken from the middle of its siblings, it leaves the others in order.
  a1.SetParent(&c);
  ExpectOrderOfTheWalk();
  a2.SetParent(nullptr);
  ExpectOrderOfTheWalk();
  a.SetParent(&b);
  ExpectOrderOfTheWalk();

  // Copies (made outside the scene, then put in) and objects destroyed between them.
  SceneObject model("Model");
  model.CreateChild("Inner").CreateChild("Deeper");
  scene.Copy(model, &b);
  scene.Copy(model, nullptr);
  scene.Copy(model, &a2);
  scene.Destroy(*b.Find("B1"));
  scene.RunFrame(0.1f);
  ExpectOrderOfTheWalk();
  EXPECT_EQ(scene.AllObjects().size(), 15u);
}

TEST_F(SceneOrder, ComponentsThatLeaveAreDroppedFromEveryListInCreationOrder) {
  struct Case {
    const char* what;
    int objects;
    std::vector<int> gone;     // objects destroyed in one frame
    std::vector<int> removed;  // objects whose Marked is removed in that frame
  };
  const auto every = [](int from, int to, int step) {
    std::vector<int> picked;
    for (int i = from; i < to; i += step) picked.push_back(i);
    return picked;
  };
  const std::vector<Case> cases = {
      {"one of many", 200, {117}, {}},
      {"most at once", 200, every(0, 190, 1), {}},
      {"the first and the last", 50, {0, 49}, {1, 48}},
      {"every other", 60, {}, every(0, 60, 2)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Scene s;
    s.SetClock(&clock);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < c.objects; ++i) {
      SceneObject& o = s.CreateObject("o" + std::to_string(i));
      o.AddComponent<Plain>();
      o.AddComponent<Marked>();
      objects.push_back(&o);
    }
    ASSERT_EQ(s.ComponentsOfType<Marked>().size(), static_cast<std::size_t>(c.objects));
    for (int i : c.gone) s.Destroy(*objects[i]);
    for (int i : c.removed) objects[i]->RemoveComponent(*objects[i]->GetComponent<Marked>());
    // Made in the frame of the going: listed after the ones that stay.
    SceneObject& late = s.CreateObject("late");
    late.AddComponent<Marked>();
    s.RunFrame(0.1f);

    std::vector<const Component*> expected_all;
    std::vector<const Marked*> expected_marked;
    for (int i = 0; i < c.objects; ++i) {
      if (std::find(c.gone.begin(), c.gone.end(), i) != c.gone.end()) continue;
      const auto& on = objects[i]->components();
      expected_all.push_back(on[0].get());
      if (std::find(c.removed.begin(), c.removed.end(), i) != c.removed.end()) continue;
      expected_all.push_back(on[1].get());
      expected_marked.push_back(static_cast<const Marked*>(on[1].get()));
    }
    expected_all.push_back(late.components()[0].get());
    expected_marked.push_back(late.GetComponent<Marked>());
    EXPECT_EQ(std::vector<const Component*>(s.components().begin(), s.components().end()),
              expected_all);
    const auto& marked = s.ComponentsOfType<Marked>();
    EXPECT_EQ(std::vector<const Marked*>(marked.begin(), marked.end()), expected_marked);
    EXPECT_EQ(s.ComponentsOfType<Plain>().size(), c.objects - c.gone.size());
  }
}

TEST_F(SceneOrder, PauseAndQuitReachTheListenersOnActiveObjectsInSceneOrder) {
  std::vector<std::string> heard;
  SceneObject& first = scene.CreateObject("First");
  SceneObject& second = scene.CreateObject("Second");
  second.AddComponent<Listener>(heard, "second");
  for (int i = 0; i < 50; ++i) scene.CreateObject("Quiet").AddComponent<Plain>();
  // Made after `second` but placed below `first`: heard before it.
  SceneObject& below = scene.CreateObject("Below");
  below.AddComponent<Plain>();
  below.AddComponent<Listener>(heard, "below");
  below.AddComponent<Listener>(heard, "below too");
  below.SetParent(&first);
  SceneObject& hidden = scene.CreateObject("Hidden");
  hidden.AddComponent<Listener>(heard, "hidden");
  hidden.SetActive(false);
  SceneObject& gone = scene.CreateObject("Gone");
  gone.AddComponent<Listener>(heard, "gone");
  Listener& removed = second.AddComponent<Listener>(heard, "removed");
  scene.Destroy(gone);
  second.RemoveComponent(removed);
  scene.RunFrame(0.1f);

  scene.SendPause(true);
  scene.SendQuit();
  const std::vector<std::string> expected = {"below:pause", "below too:pause", "second:pause",
                                             "below:quit",  "below too:quit",  "second:quit"};
  EXPECT_EQ(heard, expected);
}

}  // namespace
}  // namespace engine
