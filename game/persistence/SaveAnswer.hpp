// What came back from one request to the storage service, sorted the way the storage client
// acts on it: a text, the service's failure answer "666", or no usable answer at all.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/HttpClient.hpp"

namespace farm {

inline constexpr std::string_view kStorageFailure = "666";
inline constexpr std::string_view kInvalidTokenText =
    "Error when retrieving data, the key does not exist or if you are sure it is correct, "
    "contact your API administrator or token invalid";

struct SaveAnswer {
  enum class Kind { Text, Failure, NoAnswer };
  Kind kind = Kind::NoAnswer;
  // The body (Text and Failure), or what went wrong (NoAnswer).
  std::string text;

  // A refused or timed-out connection, or an answer with an error status that is not the
  // service's own failure text, is no answer.
  static SaveAnswer From(const engine::HttpResult& result);
  bool Arrived() const { return kind != Kind::NoAnswer; }
};

}  // namespace farm
