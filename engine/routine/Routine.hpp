// Timed routines as C++20 coroutines. A routine belongs to a component (Component::StartRoutine)
// and dies with it:
//   Routine Blink() { while (true) { co_await Seconds(0.2f); Toggle(); } }
// Its first step runs at once when it is started; it resumes on the main thread in step 5 of
// the frame.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>

#include "engine/routine/Coroutine.hpp"

namespace engine {

class Scheduler;

struct Wake {
  enum class Kind { Now, Frame, GameTime, WallTime };
  Kind kind = Kind::Now;
  std::int64_t frame = 0;
  double seconds = 0;
  std::int64_t ticks = 0;
};

class Routine {
 public:
  struct promise_type {
    Wake wake;
    Scheduler* scheduler = nullptr;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool Valid() const { return static_cast<bool>(handle_); }
  bool Done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

namespace detail {
// Reads the scheduler's clocks; defined in Scheduler.cpp.
std::int64_t SchedulerFrame(const Scheduler& scheduler);
double SchedulerGameTime(const Scheduler& scheduler);
std::int64_t SchedulerWallTicks(const Scheduler& scheduler);
}  // namespace detail

// Resume in the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = {Wake::Kind::Frame, detail::SchedulerFrame(*p.scheduler) + 1, 0};
  }
  void await_resume() const noexcept {}
};

// Resume once `seconds` of game time have passed (checked once per frame).
struct Seconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = {Wake::Kind::GameTime, 0, detail::SchedulerGameTime(*p.scheduler) + seconds};
  }
  void await_resume() const noexcept {}
};

// The asynchronous millisecond delay: resume on the main thread once the wall clock (the
// scene's clock, simulated in tests) has moved on by `ms`.
struct Milliseconds {
  int ms;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wake = {Wake::Kind::WallTime, 0, 0,
              detail::SchedulerWallTicks(*p.scheduler) + static_cast<std::int64_t>(ms) * 10'000};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
