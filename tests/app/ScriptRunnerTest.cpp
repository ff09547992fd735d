// The script runner frame by frame: what the pointer does in each frame for tap, hold, press,
// move, release, pinch and wheel, the pause hook between frames, and a quit that ends the run
// there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ScriptRunner.hpp"
#include "engine/input/Pointer.hpp"
#include "engine/render/Camera.hpp"

namespace farm::app {
namespace {

// Logs the pointer as each frame sees it, and the pause hooks.
class PointerLog : public engine::ComponentOf<PointerLog> {
 public:
  static constexpr const char* kTypeName = "PointerLog";
  std::vector<std::string>* log = nullptr;
  template <class V>
  void Fields(V&) {}
  void OnFrame() override {
    const engine::Pointer& p = *scene().Service<engine::Pointer>();
    const char* what = p.WentDown() ? "down" : p.WentUp() ? "up" : p.Held() ? "held" : "-";
    const engine::Vec2 at = p.ScreenPosition();
    std::string line = std::string(what) + " " + std::to_string(static_cast<int>(at.x)) + "," +
                       std::to_string(static_cast<int>(at.y));
    if (p.SecondHeld()) {
      line += " and " + std::to_string(static_cast<int>(p.SecondPosition().x)) + "," +
              std::to_string(static_cast<int>(p.SecondPosition().y));
    }
    if (p.Wheel() != 0) line += " wheel " + std::to_string(static_cast<int>(p.Wheel()));
    log->push_back(line);
  }
  void OnPause(bool paused) override { log->push_back(paused ? "pause" : "resume"); }
};

TEST(ScriptRunner, PlaysEachStepInItsFrames) {
  engine::Scene scene;
  scene.AddService(std::make_unique<engine::Pointer>());
  auto& pointer = scene.AddService(std::make_unique<engine::ScriptedPointerSource>());
  scene.CreateObject("Camera").AddComponent<engine::Camera>().SetScreenSize({1280, 720});
  scene.CreateObject("Crop");  // at the plot's origin: the middle of the screen
  std::vector<std::string> log;
  scene.CreateObject("Log").AddComponent<PointerLog>().log = &log;

  const ParsedScript parsed = ParseScript(R"({"steps": [
    {"do": "tap", "at": [10, 20]}, {"do": "pause"},
    {"do": "hold", "target": "Crop", "seconds": 0.1},
    {"do": "press", "at": [1, 1]}, {"do": "move", "to": [5, 5]}, {"do": "release"},
    {"do": "wait", "frames": 1}, {"do": "quit"},
    {"do": "dump", "file": "never.json"}]})");
  ASSERT_EQ(parsed.error, "");
  // No output directory: the dump after the quit would fail the run if it were reached.
  ScriptRunner runner(parsed.script, scene, pointer, {},
                      [](const std::filesystem::path&) { return std::string(); });
  ScriptRunner::Status status = ScriptRunner::Status::Running;
  for (int frame = 0; frame < 100; ++frame) {
    status = runner.BeforeFrame();
    if (status != ScriptRunner::Status::Running) break;
    scene.RunFrame(1.0f / 60);
  }
  EXPECT_EQ(status, ScriptRunner::Status::Quit) << runner.error();

  // The hold keeps the press for 0.1 s of frames (six at 1/60 s) after its press frame.
  const std::vector<std::string> expected = {
      "down 10,20",   "up 10,20",     "pause",        "resume",
      "down 640,360", "held 640,360", "held 640,360", "held 640,360",
      "held 640,360", "held 640,360", "held 640,360", "up 640,360",
      "down 1,1",     "held 5,5",     "up 5,5",       "- 5,5"};
  EXPECT_EQ(log, expected);
}

// Two fingers side by side about the point, their distance going from "from" to "to" over the
// step's seconds, then both up; a wheel turn in one frame of its own.
TEST(ScriptRunner, PinchesWithTwoFingersAndTurnsTheWheel) {
  engine::Scene scene;
  scene.AddService(std::make_unique<engine::Pointer>());
  auto& pointer = scene.AddService(std::make_unique<engine::ScriptedPointerSource>());
  std::vector<std::string> log;
  scene.CreateObject("Log").AddComponent<PointerLog>().log = &log;
  const ParsedScript parsed = ParseScript(R"({"steps": [
    {"do": "pinch", "at": [500, 300], "from": 100, "to": 200, "seconds": 0.05},
    {"do": "wheel", "at": [7, 8], "steps": 3}, {"do": "wait", "frames": 1}]})");
  ASSERT_EQ(parsed.error, "");
  ScriptRunner runner(parsed.script, scene, pointer, {},
                      [](const std::filesystem::path&) { return std::string(); });
  for (int frame = 0; frame < 20 && runner.BeforeFrame() == ScriptRunner::Status::Running;
       ++frame) {
    scene.RunFrame(1.0f / 60);
  }
  const std::vector<std::string> expected = {"down 450,300 and 550,300",
                                             "held 433,300 and 566,300",
                                             "held 416,300 and 583,300",
                                             "held 400,300 and 600,300",
                                             "up 400,300",
                                             "- 7,8 wheel 3",
                                             "- 7,8"};
  EXPECT_EQ(log, expected);
}

}  // namespace
}  // namespace farm::app
