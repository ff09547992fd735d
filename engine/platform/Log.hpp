// The platform's text log: plain lines for developers, no level, time stamp or prefix.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/LogSink.hpp"

namespace engine {

class Log {
 public:
  // Writes one line (a line end is added) to the current sink; safe from any thread.
  static void Line(std::string_view text);
  // Puts `sink` in place (standard error when null) and hands back the one it replaces.
  static std::unique_ptr<LogSink> SetSink(std::unique_ptr<LogSink> sink);
};

// Captures the log's lines while it lives, then puts the previous sink back.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const { return sink_->Lines(); }

 private:
  MemoryLogSink* sink_;  // owned by the log while the capture lives
  std::unique_ptr<LogSink> previous_;
};

}  // namespace engine
