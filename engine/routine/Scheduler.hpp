// Runs the timed routines and delayed calls of a scene's components, on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Ref.hpp"

namespace engine {

class Routine;

class Scheduler {
 public:
  // Game time accumulates float frame durations; a wait of 1 s over ten frames of 0.1 s must
  // end on the tenth.
  static constexpr double kTimeSlack = 1e-6;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  // The frame loop sets the frame number and game time at the start of each frame, so waits
  // begun during a frame count from that frame.
  void Advance(std::int64_t frame, double game_time);
  // Where the wall clock's ticks (100 ns) come from (the scene's clock); game time when none
  // is set.
  void SetWallClock(std::function<std::int64_t()> wall_ticks) {
    wall_clock_ = std::move(wall_ticks);
  }
  std::int64_t frame() const { return frame_; }
  double gameTime() const { return game_time_; }
  std::int64_t wallTicks() const {
    return wall_clock_ ? wall_clock_() : static_cast<std::int64_t>(game_time_ * 1e7);
  }

  // Runs the routine's first step now; later steps when their wait is over. `owner` is only
  // a key; `life` tells whether the owner still exists.
  void Start(const void* owner, std::weak_ptr<Lifetime> life, Routine routine);
  void StopAll(const void* owner);
  std::size_t RunningCount(const void* owner) const;

  void CallLater(const void* owner, std::weak_ptr<Lifetime> life, double seconds,
                 std::function<void()> call);
  void CancelCalls(const void* owner);
  // Ends every routine and call (the scene is going); must not run inside RunDue.
  void Clear();

  // Step 5: resumes every routine whose wait is over and makes every delayed call that is due.
  // A routine or call started during this step waits for the next frame at the earliest.
  void RunDue();

  // What a frame gate needs to know: a count that moves whenever a routine or call is started,
  // resumed or made, and the earliest moment anything waiting here can run. `game_time` and
  // `wall_ticks` are lowered to the soonest waits of those kinds; false when something waits
  // for no more than the next frame.
  std::uint64_t activity() const { return activity_; }
  bool NextWake(double& game_time, std::int64_t& wall_ticks) const;

 private:
  struct Entry;
  struct Call;
  void Resume(Entry& entry);
  void RunDueEntries();
  // `wall_ticks` is read from the wall clock the first time an entry needs it.
  bool Due(const Entry& entry, std::optional<std::int64_t>& wall_ticks) const;
  void Compact();

  std::int64_t frame_ = 0;
  double game_time_ = 0;
  std::function<std::int64_t()> wall_clock_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Call>> calls_;
  int running_depth_ = 0;
  std::uint64_t activity_ = 0;
};

}  // namespace engine
