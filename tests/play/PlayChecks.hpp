// Checks on the entries of a play run's dumps.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace farm::play {

// The dump's entry of the active widget with this path, or a null value.
inline nlohmann::json WidgetIn(const nlohmann::json& dump, const std::string& path) {
  for (const auto& w : dump["widgets"]) {
    if (w["path"] == path) return w;
  }
  return nullptr;
}

// The text of that widget, or a note that there is none.
inline std::string TextIn(const nlohmann::json& dump, const std::string& path) {
  const nlohmann::json w = WidgetIn(dump, path);
  return w.is_object() ? w.value("text", "") : "<no widget " + path + ">";
}

// The names in a dump's list of texts (the sounds played, ...).
inline std::vector<std::string> Strings(const nlohmann::json& list) {
  std::vector<std::string> out;
  for (const auto& s : list) out.push_back(s.get<std::string>());
  return out;
}

// Whether `want` appears in `seen` in order, other entries between them allowed.
inline bool InOrder(const std::vector<std::string>& seen, const std::vector<std::string>& want) {
  std::size_t next = 0;
  for (const std::string& s : seen) {
    if (next < want.size() && s == want[next]) ++next;
  }
  return next == want.size();
}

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
