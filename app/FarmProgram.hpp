// The farm program: one scene with its engine services, a window or an off-screen frame, the
// clock, and optionally a play script. RunFrame() runs exactly one frame, so a desktop loop or
// a browser's animation callback can drive it.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "app/EmbeddedStorage.hpp"
#include "app/Options.hpp"
#include "app/ScriptRunner.hpp"
#include "engine/scene/Scene.hpp"

union SDL_Event;

namespace farm {
class SaveManager;
}

namespace engine {
class Clock;
class Renderer;
class ScriptedPointerSource;
class SdlPointerSource;
class SoundPlayer;
}  // namespace engine

namespace farm::app {

class FarmProgram {
 public:
  // The program ready to run its first frame, or none (`error` says why).
  static std::unique_ptr<FarmProgram> Create(const Options& options, std::string& error);
  ~FarmProgram();
  FarmProgram(const FarmProgram&) = delete;
  FarmProgram& operator=(const FarmProgram&) = delete;

  // Runs one frame; false once the program has stopped (see exitCode()).
  bool RunFrame();
  // Asks the program to stop before its next frame (a signal, the window's close button).
  void RequestQuit() { quit_requested_ = true; }
  int exitCode() const { return exit_code_; }
  const std::string& failure() const { return failure_; }

  engine::Scene& scene() { return *scene_; }
  // The game goes to the background (the pause hook runs, and the game saves) or comes back.
  // The window's events do it; a page being hidden calls it at once.
  void SetPaused(bool paused);

 private:
  FarmProgram() = default;
  void HandleEvents();
  void HandleWindowEvent(const SDL_Event& event);
  void Stop(int code, std::string failure = {});
  float NextDelta();
  // The frame gate: a frame that starts before anything in the scene can change, with no
  // event waiting and the script (if any) inside a wait, is passed (true). Checking idle
  // frames, such a frame runs in full instead and must change nothing (CheckPassedFrame).
  bool PassQuietFrame();
  bool EventWaiting() const;
  void CheckPassedFrame(float delta);
  // While a saved game is rebuilt behind the loading screen, frames run as fast as they can
  // and only some of them draw the screen, without the plot under it.
  bool Rebuilding() const;
  void ChooseDrawing();

  Options options_;
  std::unique_ptr<engine::Clock> clock_;
  // Outlives the scene: the quit hook's save still reaches it. Its time request reads clock_.
  std::unique_ptr<EmbeddedStorage> storage_;
  std::unique_ptr<engine::Scene> scene_;
  engine::Renderer* renderer_ = nullptr;
  engine::SoundPlayer* sounds_ = nullptr;
  engine::SdlPointerSource* sdl_pointer_ = nullptr;
  engine::ScriptedPointerSource* scripted_pointer_ = nullptr;
  std::optional<ScriptRunner> runner_;
  std::int64_t frames_run_ = 0;
  bool paused_ = false;
  bool quit_requested_ = false;
  bool stopped_ = false;
  int exit_code_ = 0;
  std::string failure_;
  std::optional<std::chrono::steady_clock::time_point> last_frame_;
  std::optional<std::chrono::steady_clock::time_point> last_drawn_;
  // The delta a gate's look at the frame already took, for the frame it then runs.
  std::optional<float> taken_delta_;
  // Checking idle frames: frames the gate would have passed, and those that changed something.
  std::int64_t passes_checked_ = 0;
  std::int64_t stale_passes_ = 0;
  engine::Ref<farm::SaveManager> save_;
};

}  // namespace farm::app
