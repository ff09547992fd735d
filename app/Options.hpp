// The farm program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace farm::app {

struct Options {
  bool headless = false;
  bool simClock = false;
  // The game's feedback animations end as they start (rewards land at once).
  bool skipAnimations = false;
  bool help = false;
  // A developer's check of the drawing: every frame left undrawn because nothing changed is
  // drawn anyway and compared with the one kept (off screen; the dump counts the differences).
  bool checkIdleFrames = false;
  // Frames that start before anything can change, with no input waiting, are passed after a
  // check of a few bytes (off: every frame runs the whole scene, as a developer's comparison).
  bool frameGate = true;
  std::string scene;    // none: the game's own scene
  std::string script;   // none: no scripted play
  std::string out;      // where screenshots and dumps go; none: they are refused
  std::string dataDir;  // none: the user's directories
  // The storage service's base address (scheme, host and port); none: the game runs its own.
  std::string storage;
  std::optional<std::int64_t> frames;
  // The seed of the game's random draws (the task list); none: the system's random source.
  std::optional<std::uint64_t> seed;
  int width = 1280;
  int height = 720;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line was good
};

ParsedOptions ParseOptions(const std::vector<std::string>& args);
std::string UsageText();

}  // namespace farm::app
