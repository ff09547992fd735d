// What a player sees: the real program, run headless on a small scene of tiles, a tinted
// sprite, overlapping sprites of different sorting orders, a Russian text and two buttons,
// writes a screenshot whose pixels at chosen points have the expected colours.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/play/Screenshot.hpp"

namespace {

namespace fs = std::filesystem;

using farm::play::Rgb;
using farm::play::Screenshot;

::testing::AssertionResult Near(Rgb actual, Rgb expected, int tolerance = 12) {
  if (std::abs(actual.r - expected.r) <= tolerance &&
      std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "got (" << actual.r << ", " << actual.g << ", " << actual.b << "), expected ("
         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

class PresentationRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("farm_presentation_" + std::to_string(getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
    std::ofstream(dir_ / "script.json")
        << R"({"steps": [{"do": "wait", "frames": 2}, {"do": "screenshot", "file": "shot.png"}]})";
    const std::string command = std::string("'") + FARM_BINARY_DIR +
                                "/app/farm' --headless --sim-clock --size 1280x720 --scene '" +
                                FARM_SOURCE_DIR + "/tests/app/data/presentation_scene.json' " +
                                "--script '" + (dir_ / "script.json").string() + "' --out '" +
                                (dir_ / "out").string() + "' --data-dir '" +
                                (dir_ / "data").string() + "' > /dev/null 2>&1";
    const int status = std::system(command.c_str());
    exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path dir_;
  int exit_code_ = -1;
};

TEST_F(PresentationRun, ScreenshotShowsTheSceneAsDrawn) {
  ASSERT_EQ(exit_code_, 0);
  Screenshot shot((dir_ / "out" / "shot.png").string());
  ASSERT_TRUE(shot.Loaded()) << IMG_GetError();
  ASSERT_EQ(shot.Width(), 1280);
  ASSERT_EQ(shot.Height(), 720);

  // The camera shows 7.2 plot units over 720 pixels: 100 pixels a unit, the view centred on 0.
  struct Point {
    const char* what;
    int x, y;
    Rgb colour;
  };
  const Point points[] = {
      {"grass tile A, centre", 240, 160, {124, 194, 87}},
      {"grass tile B, centre", 440, 160, {124, 194, 87}},
      {"between the tiles' corners: the camera's background", 340, 120, {51, 51, 153}},
      {"the white cow tinted red", 835, 165, {255, 0, 0}},
      {"coin drawn over the crystal by its higher sorting order", 340, 510, {247, 197, 43}},
      {"crystal drawn over the coin by its higher sorting order", 540, 510, {129, 212, 250}},
      {"the text's black panel", 50, 310, {0, 0, 0}},
      {"the enabled button's face", 1070, 580, {102, 187, 106}},
  };
  for (const Point& p : points) {
    EXPECT_TRUE(Near(shot.At(p.x, p.y), p.colour))
        << p.what << " at (" << p.x << ", " << p.y << ")";
  }

  // The Russian text: yellow glyphs inside its panel, centred, none beyond it.
  int yellow_inside = 0;
  int yellow_left_half = 0;
  for (int y = 300; y < 380; ++y) {
    for (int x = 40; x < 500; ++x) {
      const Rgb c = shot.At(x, y);
      if (c.r > 200 && c.g > 200 && c.b < 90) {
        ++yellow_inside;
        if (x < 270) ++yellow_left_half;
      }
    }
  }
  EXPECT_GT(yellow_inside, 500) << "the text was drawn";
  EXPECT_GT(yellow_left_half, yellow_inside / 4) << "centred, not crammed to one side";
  EXPECT_LT(yellow_left_half, yellow_inside * 3 / 4);
  EXPECT_TRUE(Near(shot.At(60, 340), {0, 0, 0})) << "the text keeps to the middle of its panel";

  // The disabled button looks different from the enabled one: greyed, darker.
  const Rgb enabled = shot.At(1070, 580);
  const Rgb disabled = shot.At(870, 580);
  EXPECT_FALSE(Near(disabled, enabled, 30));
  EXPECT_LT(disabled.g, enabled.g);
}

}  // namespace
