// Plays short clips described in data (scale, fade, move, activate at the start or deactivate
// at the end) on named triggers and flags.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"

namespace engine {

class Animator : public ComponentOf<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  void SetTrigger(const std::string& name);
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Every trigger set so far, oldest first (what the game asked the animator to play).
  const std::vector<std::string>& triggerHistory() const { return trigger_history_; }

  template <class V>
  void Fields(V&) {}

 private:
  std::vector<std::string> trigger_history_;
  std::map<std::string, bool> flags_;
};

}  // namespace engine
