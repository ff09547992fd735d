// What a loader returns: success, or what failed and where (file, entry, field), so that a bad
// content file is reported once, clearly, instead of throwing across the frame loop.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace engine {

struct LoadError {
  std::string file;   // the file being read
  std::string entry;  // the asset or object inside it ("Carrot", "Carrot/Stage1"), if known
  std::string field;  // the component and field ("Plant.GrowthTimeSec"), if any
  std::string message;

  // "records.json: entry \"Carrot\": field \"Plant.GrowthTimeSec\": expected a number"
  std::string Description() const;
};

class LoadResult {
 public:
  LoadResult() = default;
  LoadResult(LoadError error) : error_(std::move(error)) {}
  static LoadResult Fail(std::string file, std::string entry, std::string field,
                         std::string message) {
    return LoadError{std::move(file), std::move(entry), std::move(field), std::move(message)};
  }

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const LoadError& error() const { return *error_; }
  // Empty when the load succeeded.
  std::string Description() const { return error_ ? error_->Description() : std::string(); }

 private:
  std::optional<LoadError> error_;
};

}  // namespace engine
