// The frame gate in a window (SDL's dummy video driver, no display needed): once a farm left
// alone settles its frames are passed, and an event in SDL's queue, whatever it is, makes the
// next frame run at once; a window that changed its size is drawn again.
#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/FarmProgram.hpp"
#include "engine/render/Renderer.hpp"

namespace farm::app {
namespace {

namespace fs = std::filesystem;

class FrameGateWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    dir_ = fs::temp_directory_path() / ("farm_gate_window_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    Options options;
    options.simClock = true;
    options.scene = std::string(FARM_SOURCE_DIR) + "/tests/app/data/tiny_scene.json";
    options.dataDir = dir_.string();
    std::string error;
    program_ = FarmProgram::Create(options, error);
    ASSERT_NE(program_, nullptr) << error;
  }
  void TearDown() override {
    program_.reset();
    fs::remove_all(dir_);
  }
  std::int64_t Passed() { return program_->scene().framesSkipped(); }
  engine::Renderer& Drawing() { return *program_->scene().Service<engine::Renderer>(); }
  // Runs frames until the gate has passed `count` in a row.
  bool Settle(int count) {
    int in_a_row = 0;
    for (int i = 0; i < 3000 && in_a_row < count; ++i) {
      const std::int64_t before = Passed();
      if (!program_->RunFrame()) return false;
      in_a_row = Passed() > before ? in_a_row + 1 : 0;
    }
    return in_a_row >= count;
  }

  fs::path dir_;
  std::unique_ptr<FarmProgram> program_;
};

TEST_F(FrameGateWindow, AnEventWaitingRunsTheNextFrameAtOnce) {
  ASSERT_TRUE(Drawing().isWindow()) << "the dummy driver gave no window";
  ASSERT_TRUE(Settle(30));

  struct Stir {
    const char* name;
    SDL_Event event;
    bool draws;
  };
  const auto of = [](Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
  };
  SDL_Event resized = of(SDL_WINDOWEVENT);
  resized.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
  resized.window.data1 = 1280;
  resized.window.data2 = 720;
  SDL_Event moved = of(SDL_MOUSEMOTION);
  moved.motion.x = 300;
  moved.motion.y = 200;
  SDL_Event key = of(SDL_KEYDOWN);
  key.key.keysym.sym = SDLK_a;
  const Stir stirs[] = {
      {"a key", key, false},
      {"the mouse moved", moved, false},
      {"the window resized", resized, true},
  };
  for (const Stir& stir : stirs) {
    SCOPED_TRACE(stir.name);
    ASSERT_TRUE(Settle(10));
    SDL_Event event = stir.event;
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    const std::int64_t passed = Passed();
    const std::int64_t drawn = Drawing().framesDrawn();
    ASSERT_TRUE(program_->RunFrame());
    EXPECT_EQ(Passed(), passed) << "the frame ran";
    if (stir.draws) {
      EXPECT_EQ(Drawing().framesDrawn(), drawn + 1);
    }
  }
  // Left alone again, the frames are passed again.
  EXPECT_TRUE(Settle(30));
}

}  // namespace
}  // namespace farm::app
