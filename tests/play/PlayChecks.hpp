// Checks on the entries of a play run's dumps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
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

// The paths of the objects that wear a ready mark in a dump (the mark is their child
// "ReadyMark", listed while it shows).
inline std::vector<std::string> ReadyMarked(const nlohmann::json& dump) {
  const std::string mark = "/ReadyMark";
  std::vector<std::string> marked;
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.size() > mark.size() &&
        path.compare(path.size() - mark.size(), mark.size(), mark) == 0)
      marked.push_back(path.substr(0, path.size() - mark.size()));
  }
  return marked;
}

inline bool Contains(const std::vector<std::string>& list, const std::string& what) {
  return std::find(list.begin(), list.end(), what) != list.end();
}

inline const nlohmann::json kRed = {1.0, 0.0, 0.0, 1.0};
inline const nlohmann::json kWhite = {1.0, 1.0, 1.0, 1.0};

}  // namespace farm::play
