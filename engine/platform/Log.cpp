// The one text log of the process and its replaceable sink.
#include "engine/platform/Log.hpp"

#include <mutex>

namespace engine {

namespace {

struct LogState {
  std::mutex mutex;
  std::unique_ptr<LogSink> sink = std::make_unique<StderrLogSink>();
};

// Built on first use, so static constructors in other files can already log.
LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log::Line(std::string_view text) {
  LogState& state = State();
  // Held through Write, so a sink must not call Log itself: the mutex isn't recursive.
  std::lock_guard<std::mutex> lock(state.mutex);
  state.sink->Write(text);
}

std::unique_ptr<LogSink> Log::SetSink(std::unique_ptr<LogSink> sink) {
  if (!sink) sink = std::make_unique<StderrLogSink>();
  LogState& state = State();
  std::lock_guard<std::mutex> lock(state.mutex);
  // The old sink leaves through the parameter, so a caller that drops it destroys it after the
  // lock is released.
  state.sink.swap(sink);
  return sink;
}

LogCapture::LogCapture() {
  auto sink = std::make_unique<MemoryLogSink>();
  sink_ = sink.get();
  previous_ = Log::SetSink(std::move(sink));
}

LogCapture::~LogCapture() {
  // Captures must end in reverse order, since this discards whichever sink is current.
  Log::SetSink(std::move(previous_));
}

}  // namespace engine
