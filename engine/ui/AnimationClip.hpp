// One clip of an Animator, authored in data: what plays on a trigger (or a flag change), on
// which object, for how long, and what it changes (scale, fade, move), with activation at the
// start and deactivation at the end. The clips of one trigger play together.
//
//   {"trigger": "Open", "duration": 0.2, "activateAtStart": true,
//    "scale": true, "scaleFrom": [0, 0, 1], "scaleTo": [1, 1, 1],
//    "fade": true, "opacityFrom": 0, "opacityTo": 1}
//   {"trigger": "Close", "duration": 0.2, "deactivateAtEnd": true,
//    "scale": true, "scaleFrom": [1, 1, 1], "scaleTo": [0, 0, 1],
//    "fade": true, "opacityFrom": 1, "opacityTo": 0}
// "easing" names how the clip's time runs: "Linear" (the default) or "SmoothStep" (slow at
// both ends).
#pragma once

#include <span>
#include <string>

#include "engine/scene/Fields.hpp"
#include "engine/scene/Vector.hpp"

namespace engine {

enum class Easing { Linear, SmoothStep };

struct AnimationClip {
  std::string trigger;  // plays when this trigger is set; empty: no trigger
  std::string flag;     // or when this flag changes to flagValue; empty: no flag
  bool flagValue = true;
  std::string target;     // path of names below the animator's object; empty: the object
  float duration = 0.2f;  // seconds of game time; 0 jumps to the end at once
  Easing easing = Easing::Linear;
  bool activateAtStart = false;
  bool deactivateAtEnd = false;
  bool scale = false;  // local scale from → to
  Vec3 scaleFrom{0, 0, 1};
  Vec3 scaleTo{1, 1, 1};
  bool fade = false;  // opacity of the target's FadeGroup (one is added when missing)
  float opacityFrom = 0;
  float opacityTo = 1;
  // Interface elements: anchoredPosition (reference pixels); other objects: local x and y.
  bool move = false;
  Vec2 moveFrom{};
  Vec2 moveTo{};

  template <class V>
  void Fields(V& v) {
    v("trigger", trigger);
    v("flag", flag);
    v("flagValue", flagValue);
    v("target", target);
    v("duration", duration);
    v("easing", easing);
    v("activateAtStart", activateAtStart);
    v("deactivateAtEnd", deactivateAtEnd);
    v("scale", scale);
    v("scaleFrom", scaleFrom);
    v("scaleTo", scaleTo);
    v("fade", fade);
    v("opacityFrom", opacityFrom);
    v("opacityTo", opacityTo);
    v("move", move);
    v("moveFrom", moveFrom);
    v("moveTo", moveTo);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::Easing> {
  static constexpr engine::EnumName kNames[] = {{"Linear", 0}, {"SmoothStep", 1}};
  static std::span<const engine::EnumName> names() { return kNames; }
};
