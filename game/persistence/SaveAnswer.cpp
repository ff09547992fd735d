/*
 * Checks for the failure text before Ok(), so "666" sent with an error status still counts as
 * Failure.
 */
#include "game/persistence/SaveAnswer.hpp"

namespace farm {

SaveAnswer SaveAnswer::From(const engine::HttpResult& result) {
  if (result.Body() == kStorageFailure && result.Status() != 0)
    return {Kind::Failure, result.Body()};
  if (!result.Ok()) return {Kind::NoAnswer, result.Error()};
  return {Kind::Text, result.Body()};
}

}  // namespace farm
