// Test helper: one headless run of the real farm program on a scene with a play script, its
// state dumps read back as JSON and its screenshots checked as files.
//
//   PlayRun& run = SharedRun("tests/play/data/test_farm.json",
//   "tests/play/scripts/crop_road.json"); ASSERT_TRUE(run.ok()) << run.failure(); nlohmann::json
//   bed = run.Object("05_bed_placed.json", "Bed");
//
// Each play test file is a program of its own that ctest runs once (tests/CMakeLists.txt), so a
// script that several cases check is played once: through SharedRun, or a suite fixture that
// makes its run in SetUpTestSuite.
#pragma once

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace farm::play {

class PlayRun {
 public:
  // Runs the program at once; `scene` and `script` are relative to the source tree (an empty
  // `scene`: the game's own).
  PlayRun(const std::string& scene, const std::string& script);
  // The same with the data folder `data_dir` (preferences and the saved game), which outlives
  // the run, so that a second run starts where the first stopped; `options` go to the program
  // as they are.
  // With a `display` (an X display's name) the program plays in a window there instead of
  // headless, drawn by the display's graphics device.
  PlayRun(const std::string& scene, const std::string& script,
          const std::filesystem::path& data_dir, const std::string& options = "",
          const std::string& display = "");
  ~PlayRun();
  PlayRun(const PlayRun&) = delete;
  PlayRun& operator=(const PlayRun&) = delete;

  bool ok() const { return exit_code_ == 0; }
  // The exit code and the program's error output, for failure messages.
  std::string failure() const;

  // A dump of the run (parsed once); a missing or broken file is a null value. Copies, so
  // that looking up a key a dump lacks gives null instead of failing.
  nlohmann::json Dump(const std::string& file);
  // The dump's entry of the scene object with this path, or a null value.
  nlohmann::json Object(const std::string& file, const std::string& path);
  // The entries of every object of that kind ("Plant", "Building", ...).
  std::vector<nlohmann::json> OfKind(const std::string& file, const std::string& kind);

  // The bytes of an output file (a screenshot); empty when it is missing.
  std::string Bytes(const std::string& file) const;
  const std::filesystem::path& out() const { return out_; }
  // The preferences and the saved game the run left behind.
  const std::filesystem::path& data_dir() const { return data_dir_; }

 private:
  std::filesystem::path dir_;
  std::filesystem::path out_;
  std::filesystem::path data_dir_;
  int exit_code_ = -1;
  std::string errors_;
  std::map<std::string, nlohmann::json> dumps_;
};

// The option of a run whose checks read the HUD the frame after a payment: the rewards land at
// once instead of flying to their counters first.
inline const std::string kSkipAnimations = "--skip-animations";

// The run of `script` on `scene` with `options`, played the first time a case of this program
// asks for it and kept until the program ends; its data folder is its own.
PlayRun& SharedRun(const std::string& scene, const std::string& script,
                   const std::string& options = "");

// Whether `bytes` start with the PNG signature.
bool IsPng(const std::string& bytes);

// The whole of a file; empty when it is missing.
std::string FileText(const std::filesystem::path& file);

}  // namespace farm::play
