#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "engine/time/SimulatedClock.hpp"

namespace engine {
namespace {

std::vector<std::string> g_log;

class Recorder : public ComponentOf<Recorder> {
 public:
  static constexpr const char* kTypeName = "Recorder";
  std::string tag = "r";
  template <class V>
  void Fields(V& v) {
    v("tag", tag);
  }
  void OnCreate() override { g_log.push_back(tag + ":create"); }
  void OnFirstFrame() override { g_log.push_back(tag + ":first"); }
  void OnFrame() override { g_log.push_back(tag + ":frame"); }
  void OnLateFrame() override { g_log.push_back(tag + ":late"); }
};

TEST(FrameOrder, CreationBeforeFirstFrameThenTicks) {
  g_log.clear();
  SimulatedClock clock;
  Scene scene;
  scene.SetClock(&clock);
  {
    auto loading = scene.BeginLoading();
    scene.CreateObject("a").AddComponent<Recorder>().tag = "a";
    scene.CreateObject("b").AddComponent<Recorder>().tag = "b";
  }
  scene.RunFrame(0.1f);
  std::vector<std::string> expected = {"a:create", "b:create", "a:first", "b:first",
                                       "a:frame",  "b:frame",  "a:late",  "b:late"};
  EXPECT_EQ(g_log, expected);
}

}  // namespace
}  // namespace engine
