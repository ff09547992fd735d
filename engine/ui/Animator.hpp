// Plays short clips described in data (scale, fade, move, activate at the start or deactivate
// at the end) on named triggers and flags. A trigger's clips start at once, inside SetTrigger
// (so "activate at start" shows a window in the same frame); they advance by frame time in
// the animator's frame tick, while its object is active. A clip that starts on an object stops
// any clip still playing on that object, without its end (a Close during an Open wins).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/scene/Component.hpp"
#include "engine/ui/AnimationClip.hpp"

namespace engine {

class Animator : public ComponentOf<Animator> {
 public:
  static constexpr const char* kTypeName = "Animator";

  RecordList<AnimationClip> clips;

  void SetTrigger(const std::string& name);
  // Plays the clips of that flag and value when the value changes.
  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  // Every trigger set so far, oldest first (what the game asked the animator to play).
  const std::vector<std::string>& triggerHistory() const { return trigger_history_; }
  // Whether any clip is still playing.
  bool playing() const { return !playing_.empty(); }

  void OnFrame() override;

  template <class V>
  void Fields(V& v) {
    v("clips", clips);
  }

 private:
  struct Playing {
    std::size_t clip;
    float elapsed;
  };
  SceneObject* TargetOf(const AnimationClip& clip) const;
  void Play(std::size_t index);
  void Pose(const AnimationClip& clip, SceneObject& target, float t);
  void Finish(const AnimationClip& clip, SceneObject& target);

  std::vector<std::string> trigger_history_;
  std::map<std::string, bool> flags_;
  std::vector<Playing> playing_;
};

}  // namespace engine
