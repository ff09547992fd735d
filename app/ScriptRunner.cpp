/*
 * Plays a script by turning its steps into pointer states for the coming frames. BeforeFrame walks
 * the list from index_: steps that take no frame are done on the spot and the loop goes on, while
 * the others queue one pointer state and return Running. phase_ keeps the progress of the current
 * step between calls, and Next resets it. A step that queued a frame ends only on a later call, so
 * a dump placed after it is made once that frame has run. WaitGoesOn and PassFrame let the caller
 * skip frames inside a plain wait.
 */
#include "app/ScriptRunner.hpp"

#include <algorithm>
#include <fstream>

#include "app/TargetPoint.hpp"
#include "engine/input/StateDump.hpp"
#include "engine/platform/Network.hpp"
#include "engine/scene/Scene.hpp"
#include "game/persistence/SaveManager.hpp"

namespace farm::app {

namespace {

// Game time is summed in float steps; a wait of 1 s at 1/60 s per frame is 60 frames.
constexpr double kTimeSlack = 1e-6;

}  // namespace

// The scene and the pointer source are held by reference and must outlive the runner.
ScriptRunner::ScriptRunner(Script script, engine::Scene& scene,
                           engine::ScriptedPointerSource& pointer, std::filesystem::path out,
                           Screenshot screenshot)
    : script_(std::move(script)),
      scene_(scene),
      pointer_(pointer),
      out_(std::move(out)),
      screenshot_(std::move(screenshot)) {}

// Leaves index_ on the failed step, so the script does not move past it.
ScriptRunner::Status ScriptRunner::Fail(const ScriptStep& step, const std::string& message) {
  error_ = Describe(step) + ": " + message;
  return Status::Failed;
}

// Phase 0 means "not begun" for every kind; BeforeFrame and WaitGoesOn both rely on it.
void ScriptRunner::Next() {
  ++index_;
  phase_ = 0;
}

// Without a StateDump service in the scene, a default-made one writes the state.
std::string ScriptRunner::WriteDump(const std::filesystem::path& file) const {
  const engine::StateDump* dump = scene_.Service<engine::StateDump>();
  const engine::StateDump plain;
  const nlohmann::json state = (dump != nullptr ? *dump : plain).Make(scene_);
  std::ofstream stream(file, std::ios::binary | std::ios::trunc);
  stream << state.dump(2) << '\n';
  // Closing flushes what is still buffered, so the test below also catches a write that fails only
  // at the end. A failed open shows there too.
  stream.close();
  return stream ? std::string() : "cannot write " + file.string();
}

// Still returns true after waiting for the answer, because a frame has to run to take it; a later
// call then finds nothing uploading. A scene without a SaveManager counts as having no save under
// way.
bool ScriptRunner::SaveOnItsWay() const {
  const SaveManager* save = scene_.FindComponent<SaveManager>();
  if (save == nullptr || !save->uploading()) return false;
  // The answer comes in real time, whatever the clock: the frame that takes it runs once it is
  // in (each request ends by its deadline).
  save->WaitForAnswer();
  return true;
}

bool ScriptRunner::GameLoaded() const {
  const engine::StateDump* dump = scene_.Service<engine::StateDump>();
  if (dump == nullptr) return false;
  const nlohmann::json hud = dump->MakeSection(scene_, "hud");
  // The defaults stand for "still loading", so a hud section that lacks either value does not end
  // the wait early.
  return hud.is_object() && hud.value("loading", 1.0) < 0.01 &&
         !hud.value("loadingCatchesInput", true);
}

bool ScriptRunner::WaitGoesOn() const {
  // Phase 0 is excluded because frames_left_ and started_at_ are set only when BeforeFrame begins
  // the wait.
  if (index_ >= script_.steps.size() || phase_ == 0) return false;
  const ScriptStep& step = script_.steps[index_];
  // Waits with "until" need their condition looked at before each frame, so their frames can't be
  // passed.
  if (step.kind != ScriptStep::Kind::Wait || step.until_loaded || step.until_saved) return false;
  if (step.frames) return frames_left_ > 0;
  return scene_.time().time - started_at_ + kTimeSlack < *step.seconds;
}

// Call only after WaitGoesOn returned true, since index_ is not checked here. A wait in seconds
// needs no count: it follows the scene's clock.
void ScriptRunner::PassFrame() {
  if (script_.steps[index_].frames) --frames_left_;
}

ScriptRunner::Status ScriptRunner::BeforeFrame() {
  using Kind = ScriptStep::Kind;
  const double now = scene_.time().time;
  // One reading serves the whole call, as each push below is followed by a return.
  const engine::PointerSample current = pointer_.Current();
  while (index_ < script_.steps.size()) {
    const ScriptStep& step = script_.steps[index_];
    const bool first = phase_ == 0;
    switch (step.kind) {
      case Kind::Screenshot:
      case Kind::Dump: {
        if (out_.empty()) return Fail(step, "needs --out DIR for its file");
        std::error_code ec;
        // The error code is dropped: if the directory could not be made, opening the dump's file
        // fails and gives the message.
        std::filesystem::create_directories(out_, ec);
        const std::filesystem::path file = out_ / step.file;
        const std::string failed =
            step.kind == Kind::Screenshot ? screenshot_(file) : WriteDump(file);
        if (!failed.empty()) return Fail(step, failed);
        Next();
        continue;
      }
      case Kind::Pause:
        scene_.SendPause(true);
        scene_.SendPause(false);
        Next();
        continue;
      case Kind::Quit:
        // Moves on first, so a further call would not meet the same quit again.
        Next();
        return Status::Quit;
      case Kind::Network:
        engine::Network::SetOverride(step.reachable);
        Next();
        continue;
      case Kind::Wait:
        if (first) {
          phase_ = 1;
          frames_left_ = step.frames.value_or(0);
          started_at_ = now;
        }
        // Tested before the time limit, so a condition met just as the time runs out still counts.
        // One that already holds takes no frame.
        if ((step.until_loaded && GameLoaded()) || (step.until_saved && !SaveOnItsWay())) {
          Next();
          continue;
        }
        // With frames = 2 the counter is 2, then 1, and both calls return Running; the third finds
        // 0 and ends the wait. Zero frames end it at once.
        if (step.frames ? frames_left_-- > 0 : now - started_at_ + kTimeSlack < *step.seconds) {
          pointer_.Push(current);
          return Status::Running;
        }
        if (step.until_loaded) return Fail(step, "the game did not load in time");
        if (step.until_saved) return Fail(step, "the save was not answered in time");
        Next();
        continue;
      case Kind::Tap:
      case Kind::Press:
      case Kind::Hold:
        if (first) {
          if (step.point) {
            point_ = *step.point;
          } else {
            // The target is looked up once, at the press. The release uses the stored point_, even
            // if the object has moved since.
            const TargetPoint target = FindTargetPoint(scene_, step.target);
            if (!target.point) return Fail(step, target.error);
            point_ = *target.point;
          }
          pointer_.Push(true, point_);
          phase_ = 1;
          return Status::Running;
        }
        if (step.kind == Kind::Tap && phase_ == 1) {
          pointer_.Push(false, point_);
          phase_ = 2;
          return Status::Running;
        }
        if (step.kind == Kind::Hold) {
          if (phase_ == 1) {
            started_at_ = now;  // the time of the press frame
            phase_ = 2;
          }
          if (phase_ == 2) {
            // Measured from the call after the press, so zero seconds still gives one pressed
            // frame and then the release.
            const bool done = now - started_at_ + kTimeSlack >= *step.seconds;
            pointer_.Push(!done, point_);
            if (done) phase_ = 3;
            return Status::Running;
          }
        }
        // Reached by a press in phase 1, a tap in phase 2 and a hold in phase 3, each after its
        // last queued frame.
        Next();
        continue;
      case Kind::Pinch: {
        // Two fingers side by side about "at", their distance going from "from" to "to" over
        // the step's game seconds; both lift in the frame after.
        if (first) {
          started_at_ = now;
          phase_ = 1;
        }
        if (phase_ == 1) {
          const double length = *step.seconds;
          // Zero length would divide by zero, so it counts as finished. With from 100, to 300 and
          // x 400, t = 0.5 gives half = 100 and fingers at 300 and 500.
          const double t = length > 0 ? std::min(1.0, (now - started_at_) / length) : 1.0;
          const float half = static_cast<float>((step.from + (step.to - step.from) * t) / 2);
          engine::PointerSample sample;
          sample.pressed = true;
          sample.position = {step.point->x - half, step.point->y};
          sample.secondPressed = true;
          sample.secondPosition = {step.point->x + half, step.point->y};
          pointer_.Push(sample);
          // The end distance has just been queued, so it gets a frame of its own before the lift.
          if (t >= 1.0 - kTimeSlack) phase_ = 2;
          return Status::Running;
        }
        if (phase_ == 2) {
          pointer_.Push(false, current.position);
          phase_ = 3;
          return Status::Running;
        }
        Next();
        continue;
      }
      case Kind::Wheel:
        if (first) {
          engine::PointerSample sample;
          // Keeps the button as it was, so turning the wheel neither starts nor ends a press.
          sample.pressed = current.pressed;
          sample.position = *step.point;
          sample.wheel = static_cast<float>(step.steps);
          pointer_.Push(sample);
          phase_ = 1;
          return Status::Running;
        }
        Next();
        continue;
      case Kind::Move:
        if (first) {
          pointer_.Push(current.pressed, *step.point);
          phase_ = 1;
          return Status::Running;
        }
        Next();
        continue;
      case Kind::Release:
        if (first) {
          pointer_.Push(false, current.position);
          phase_ = 1;
          return Status::Running;
        }
        Next();
        continue;
    }
  }
  return Status::Finished;
}

}  // namespace farm::app
