// Where the text log's lines go: standard error in play, memory in tests.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class LogSink {
 public:
  virtual ~LogSink() = default;
  // One line of the log, without its line end (it may hold line feeds of its own).
  virtual void Write(std::string_view line) = 0;
};

class StderrLogSink final : public LogSink {
 public:
  void Write(std::string_view line) override;
};

// Keeps every line, for tests that check what was logged.
class MemoryLogSink final : public LogSink {
 public:
  void Write(std::string_view line) override;
  std::vector<std::string> Lines() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace engine
