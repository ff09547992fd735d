// Bench helper: the game's own scene started as a phone would show it, on the simulated clock,
// in a data folder of its own that goes with it, off screen or in a window, its loading screen
// gone and the first start's guide skipped, as its button does: a returning player's view.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/FarmProgram.hpp"
#include "engine/scene/Scene.hpp"
#include "game/ui/FirstStartGuide.hpp"

namespace farm::bench {

class StartedGame {
 public:
  // `name` tells the data folders of the benchmarks apart.
  StartedGame(const std::string& name, int width, int height, bool window)
      : data_(std::filesystem::temp_directory_path() /
              (name + "-" + std::to_string(getpid()) + "-" + std::to_string(++made_))) {
    farm::app::Options options;
    options.headless = !window;
    options.simClock = true;
    options.seed = 1;
    options.width = width;
    options.height = height;
    options.dataDir = data_.string();
    std::string error;
    program_ = farm::app::FarmProgram::Create(options, error);
    if (program_ == nullptr) {
      std::fprintf(stderr, "the game did not start: %s\n", error.c_str());
      return;
    }
    for (int i = 0; i < 240; ++i) program_->RunFrame();
    SkipGuide();
  }
  ~StartedGame() {
    program_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(data_, ignored);
  }
  StartedGame(const StartedGame&) = delete;
  StartedGame& operator=(const StartedGame&) = delete;

  // None when the game did not start.
  farm::app::FarmProgram* program() const { return program_.get(); }

 private:
  void SkipGuide() {
    auto* guide = program_->scene().FindComponent<farm::FirstStartGuide>();
    if (guide != nullptr && guide->SkipB && guide->SkipB->CanClick()) guide->SkipB->Click();
    for (int i = 0; i < 30; ++i) program_->RunFrame();
  }

  static inline int made_ = 0;
  std::filesystem::path data_;
  std::unique_ptr<farm::app::FarmProgram> program_;
};

}  // namespace farm::bench
