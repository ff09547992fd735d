// The outcome of a drawing operation that can fail (loading a picture, saving a screenshot):
// ok, or a description of what failed.
#pragma once

#include <string>
#include <utility>

namespace engine {

class Status {
 public:
  static Status Ok() { return Status(); }
  static Status Error(std::string description) {
    Status s;
    s.error_ = description.empty() ? "unknown error" : std::move(description);
    return s;
  }

  bool ok() const { return error_.empty(); }
  explicit operator bool() const { return ok(); }
  // Empty when ok.
  const std::string& error() const { return error_; }

 private:
  std::string error_;
};

}  // namespace engine
