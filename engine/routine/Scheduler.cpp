// The scheduler of timed routines and delayed calls (written by hand: no library does
// component-owned coroutines with game-time waits).
#include "engine/routine/Scheduler.hpp"

#include <algorithm>

#include "engine/routine/Routine.hpp"

namespace engine {

// Held by pointer, so a reference to an entry stays good when a running routine starts another and
// the list grows.
struct Scheduler::Entry {
  const void* owner = nullptr;
  std::weak_ptr<Lifetime> life;
  Routine routine;
  // Marks the entry for Compact; it is not resumed again.
  bool stopped = false;
  bool running = false;
};

struct Scheduler::Call {
  const void* owner = nullptr;
  std::weak_ptr<Lifetime> life;
  double due = 0;
  // Holds the call back to a later frame, even with a delay of 0.
  std::int64_t made_in_frame = 0;
  std::function<void()> call;
  bool cancelled = false;
};

namespace detail {
std::int64_t SchedulerFrame(const Scheduler& s) {
  return s.frame();
}
double SchedulerGameTime(const Scheduler& s) {
  return s.gameTime();
}
std::int64_t SchedulerWallTicks(const Scheduler& s) {
  return s.wallTicks();
}
}  // namespace detail

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::Advance(std::int64_t frame, double game_time) {
  frame_ = frame;
  game_time_ = game_time;
}

void Scheduler::Start(const void* owner, std::weak_ptr<Lifetime> life, Routine routine) {
  if (!routine.Valid()) return;
  auto entry = std::make_unique<Entry>();
  entry->owner = owner;
  entry->life = std::move(life);
  entry->routine = std::move(routine);
  // Must be set before the first step, because the awaiters read the clocks through it.
  entry->routine.handle().promise().scheduler = this;
  ++activity_;
  Entry& ref = *entry;
  entries_.push_back(std::move(entry));
  Resume(ref);
  // A routine can start another while RunDueEntries walks the list; erasing then would shift the
  // entries under its index.
  if (running_depth_ == 0) Compact();
}

void Scheduler::Resume(Entry& entry) {
  auto handle = entry.routine.handle();
  auto& promise = handle.promise();
  // Back to Kind::Now, so a step that suspends without setting a wait is due at the next pass
  // instead of keeping its old one.
  promise.wake = {};
  ++activity_;
  entry.running = true;
  ++running_depth_;
  try {
    handle.resume();
  } catch (...) {
    --running_depth_;
    entry.running = false;
    throw;
  }
  --running_depth_;
  entry.running = false;
  // The promise caught what the routine threw. It is rethrown to the caller of Start or RunDue
  // only after the depth and flags are restored, and the entry is already marked stopped.
  if (promise.error) {
    entry.stopped = true;
    std::rethrow_exception(std::exchange(promise.error, nullptr));
  }
  if (handle.done()) entry.stopped = true;
}

bool Scheduler::Due(const Entry& entry, std::optional<std::int64_t>& wall_ticks) const {
  const Wake& wake = entry.routine.handle().promise().wake;
  switch (wake.kind) {
    case Wake::Kind::Now:
      return true;
    case Wake::Kind::Frame:
      return frame_ >= wake.frame;
    case Wake::Kind::GameTime:
      // With the slack, a wait that ends at 3.0 is over at 2.9999995, so rounding in the summed
      // frame times does not cost it a frame.
      return game_time_ + kTimeSlack >= wake.seconds;
    case Wake::Kind::WallTime:
      if (!wall_ticks) wall_ticks = wallTicks();
      return *wall_ticks >= wake.ticks;
  }
  return false;
}

// Only marks while anything runs: a routine may stop its own owner's routines, and then runs on to
// its next suspension before its entry can go.
void Scheduler::StopAll(const void* owner) {
  for (auto& entry : entries_) {
    if (entry->owner == owner) entry->stopped = true;
  }
  if (running_depth_ == 0) Compact();
}

std::size_t Scheduler::RunningCount(const void* owner) const {
  return static_cast<std::size_t>(std::count_if(
      entries_.begin(), entries_.end(),
      [&](const auto& e) { return e->owner == owner && !e->stopped && !e->life.expired(); }));
}

void Scheduler::CallLater(const void* owner, std::weak_ptr<Lifetime> life, double seconds,
                          std::function<void()> call) {
  auto entry = std::make_unique<Call>();
  entry->owner = owner;
  entry->life = std::move(life);
  // Counts from the frame's game time: 0.5 s asked for at 2.0 is due at 2.5.
  entry->due = game_time_ + seconds;
  entry->made_in_frame = frame_;
  entry->call = std::move(call);
  calls_.push_back(std::move(entry));
  ++activity_;
}

// Marks without erasing, since a delayed call may cancel others while the list is walked.
void Scheduler::CancelCalls(const void* owner) {
  for (auto& call : calls_) {
    if (call->owner == owner) call->cancelled = true;
  }
}

void Scheduler::Clear() {
  entries_.clear();
  calls_.clear();
}

void Scheduler::RunDue() {
  // Nothing is erased while the step walks its lists; what is started meanwhile waits.
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  };
  {
    // The guard lowers the depth even when a routine throws. Compact is then skipped, and marked
    // entries stay until a later one.
    Depth walking(running_depth_);
    RunDueEntries();
  }
  Compact();
}

void Scheduler::RunDueEntries() {
  // The wall clock is read once, and only if a routine waits for it (in the page each reading
  // is a call out to the browser).
  std::optional<std::int64_t> wall;
  // Fixed before the walk, so routines started by these steps lie past the end and wait. Indexing
  // survives the list's growth, which iterators would not.
  const std::size_t routine_count = entries_.size();
  for (std::size_t i = 0; i < routine_count; ++i) {
    Entry& entry = *entries_[i];
    if (entry.stopped || entry.running) continue;
    if (entry.life.expired()) {
      entry.stopped = true;
      continue;
    }
    if (Due(entry, wall)) Resume(entry);
  }
  // Taken after the routines ran, so calls they just made are inside the range; `made_in_frame`
  // keeps those for a later frame.
  const std::size_t call_count = calls_.size();
  for (std::size_t i = 0; i < call_count; ++i) {
    Call& call = *calls_[i];
    if (call.cancelled) continue;
    if (call.life.expired()) {
      call.cancelled = true;
      continue;
    }
    if (call.made_in_frame < frame_ && game_time_ + kTimeSlack >= call.due) {
      // Marked before it runs, so it cannot be made twice, even if it throws.
      call.cancelled = true;
      ++activity_;
      auto f = std::move(call.call);
      f();
    }
  }
}

// Only ever lowers its arguments, so the caller fills them with its latest acceptable moments
// first. On false they may already be partly lowered.
bool Scheduler::NextWake(double& game_time, std::int64_t& wall_ticks) const {
  for (const auto& entry : entries_) {
    if (entry->stopped || entry->life.expired()) continue;
    const Wake& wake = entry->routine.handle().promise().wake;
    switch (wake.kind) {
      case Wake::Kind::Now:
      case Wake::Kind::Frame:
        return false;
      case Wake::Kind::GameTime:
        game_time = std::min(game_time, wake.seconds);
        break;
      case Wake::Kind::WallTime:
        wall_ticks = std::min(wall_ticks, wake.ticks);
        break;
    }
  }
  for (const auto& call : calls_) {
    if (!call->cancelled && !call->life.expired()) game_time = std::min(game_time, call->due);
  }
  return true;
}

// A running entry stays even when stopped, because destroying a coroutine that is not suspended is
// undefined.
void Scheduler::Compact() {
  std::erase_if(entries_, [](const auto& e) { return e->stopped && !e->running; });
  std::erase_if(calls_, [](const auto& c) { return c->cancelled; });
}

}  // namespace engine
