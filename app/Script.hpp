// A play script: {"steps": [...]}, each step an object with "do" and its arguments (see
// ParseScript). Scripts come from outside, so every step is checked before the run starts and
// output file names are plain names inside the output directory.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Vector.hpp"

namespace farm::app {

struct ScriptStep {
  enum class Kind {
    Wait,
    Tap,
    Press,
    Move,
    Release,
    Hold,
    Pinch,
    Wheel,
    Screenshot,
    Dump,
    Pause,
    Quit,
    Network
  };
  Kind kind = Kind::Wait;
  std::optional<int> frames;          // wait
  std::optional<double> seconds;      // wait (with "until": the longest), hold, pinch
  bool until_loaded = false;          // wait until the game has loaded and its screen gone
  bool until_saved = false;           // wait until no save is on its way (its answer taken)
  std::optional<engine::Vec2> point;  // tap/press/pinch/wheel "at", move "to"
  double from = 0;                    // pinch: the fingers' distance at the start, pixels
  double to = 0;                      // pinch: and at the end
  double steps = 0;                   // wheel: steps, positive nearer
  std::string target;                 // tap, press, hold: a scene object's name or path
  std::string file;                   // screenshot, dump
  bool reachable = true;              // network: what the reachability query answers
  int index = 0;                      // place in the script, from 1, for messages
};

struct Script {
  std::vector<ScriptStep> steps;
};

struct ParsedScript {
  Script script;
  std::string error;  // empty when the script is good
};

// Parses the text of a script.
ParsedScript ParseScript(const std::string& text);
// Reads and parses a script file.
ParsedScript LoadScript(const std::string& path);

// A name for an output file: not empty, no "/" or "\", not "." or "..", and no "..".
bool IsPlainFileName(const std::string& name);

// "step 3 (tap)" for messages.
std::string Describe(const ScriptStep& step);

}  // namespace farm::app
