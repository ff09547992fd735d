// The standard sinks of the text log.
#include "engine/platform/LogSink.hpp"

#include <cstdio>

namespace engine {

void StderrLogSink::Write(std::string_view line) {
  std::string whole(line);
  whole.push_back('\n');
  // One write per line, so lines from two threads don't interleave.
  std::fwrite(whole.data(), 1, whole.size(), stderr);
}

void MemoryLogSink::Write(std::string_view line) {
  std::lock_guard<std::mutex> lock(mutex_);
  lines_.emplace_back(line);
}

std::vector<std::string> MemoryLogSink::Lines() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return lines_;
}

}  // namespace engine
