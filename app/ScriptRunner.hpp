// Plays a script frame by frame: before each frame it carries out the steps that take no time
// (screenshots, dumps, pause, quit) and queues the pointer state of the frame about to run.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "app/Script.hpp"
#include "engine/input/ScriptedPointerSource.hpp"

namespace engine {
class Scene;
}

namespace farm::app {

class ScriptRunner {
 public:
  enum class Status { Running, Finished, Quit, Failed };
  // Saves the last drawn frame as a PNG; returns an error text, empty on success.
  using Screenshot = std::function<std::string(const std::filesystem::path&)>;

  ScriptRunner(Script script, engine::Scene& scene, engine::ScriptedPointerSource& pointer,
               std::filesystem::path out, Screenshot screenshot);

  // Called before every frame. Running: run the frame; Finished: the last step is done;
  // Quit: a quit step; Failed: see error().
  Status BeforeFrame();
  const std::string& error() const { return error_; }
  // The script is inside a plain wait (frames or seconds) that goes on past the coming frame,
  // so that frame may be passed without running; PassFrame counts it as BeforeFrame would.
  bool WaitGoesOn() const;
  void PassFrame();

 private:
  Status Fail(const ScriptStep& step, const std::string& message);
  void Next();
  std::string WriteDump(const std::filesystem::path& file) const;
  // The dump's "hud" says the game has loaded and its loading screen lets taps through.
  bool GameLoaded() const;
  // A save's upload is in flight or its answer not yet taken.
  bool SaveOnItsWay() const;

  Script script_;
  engine::Scene& scene_;
  engine::ScriptedPointerSource& pointer_;
  std::filesystem::path out_;
  Screenshot screenshot_;
  std::size_t index_ = 0;
  // Progress inside the current step.
  int phase_ = 0;
  int frames_left_ = 0;
  double started_at_ = 0;
  engine::Vec2 point_{};
  std::string error_;
};

}  // namespace farm::app
