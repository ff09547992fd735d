// Checks on the entries of a play run's dumps.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <nlohmann/json.hpp>
#include <vector>

namespace farm::play {

// `value` is an array of numbers within 0.001 of `expected`.
inline ::testing::AssertionResult Near(const nlohmann::json& value,
                                       std::initializer_list<double> expected) {
  const std::vector<double> want(expected);
  if (!value.is_array() || value.size() != want.size()) {
    return ::testing::AssertionFailure() << value.dump() << " is not an array of " << want.size();
  }
  for (std::size_t i = 0; i < want.size(); ++i) {
    if (!value[i].is_number() || std::abs(value[i].get<double>() - want[i]) > 1e-3) {
      return ::testing::AssertionFailure() << value.dump() << " differs at [" << i << "]";
    }
  }
  return ::testing::AssertionSuccess();
}

inline const nlohmann::json kRed = {1.0, 0.0, 0.0, 1.0};
inline const nlohmann::json kWhite = {1.0, 1.0, 1.0, 1.0};

}  // namespace farm::play
