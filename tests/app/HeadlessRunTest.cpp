// The real farm program, run headless on a tiny scene with a script: its exit code, its dumps
// and its screenshot; and a script naming an object that isn't there.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class HeadlessRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("farm_headless_" + std::to_string(getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "out");
  }
  void TearDown() override { fs::remove_all(dir_); }

  fs::path Write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name) << text;
    return dir_ / name;
  }
  std::string Read(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the program on the tiny test scene; returns its exit code, its error output in `err`.
  int Run(const fs::path& script, std::string extra = "") {
    const std::string command =
        std::string("'") + FARM_BINARY_DIR + "/app/farm' --headless " + "--sim-clock --scene '" +
        FARM_SOURCE_DIR + "/tests/app/data/tiny_scene.json' --script '" + script.string() +
        "' --out '" + (dir_ / "out").string() + "' --data-dir '" + (dir_ / "data").string() + "' " +
        extra + " 2> '" + (dir_ / "stderr.txt").string() + "' > /dev/null";
    const int status = std::system(command.c_str());
    err = Read(dir_ / "stderr.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir_;
  std::string err;
};

TEST_F(HeadlessRun, ScriptPlaysDumpsAndScreenshots) {
  ASSERT_EQ(Run(fs::path(FARM_SOURCE_DIR) / "tests/app/data/tiny_play.json"), 0) << err;

  const std::string png = Read(dir_ / "out/start.png");
  ASSERT_GE(png.size(), 8u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

  const auto pressed = nlohmann::json::parse(Read(dir_ / "out/pressed.json"));
  EXPECT_EQ(pressed["frame"], 4);  // three frames waited, then the press frame
  EXPECT_NEAR(pressed["time"].get<double>(), 4.0 / 60, 1e-6);
  // Every active object with a collider, in scene order; the hidden cell is not there.
  std::vector<std::string> paths;
  for (const auto& o : pressed["objects"]) {
    paths.push_back(o["path"]);
    EXPECT_TRUE(o["active"].get<bool>());
  }
  EXPECT_EQ(paths, (std::vector<std::string>{"Plot/Cell", "Plot/Cell", "Mover"}));
  EXPECT_EQ(pressed["objects"][1]["position"], (nlohmann::json{1.0, 0.5, 0.0}));
  // The press on "Plot/Cell" (the first one, at the plot's origin) lands on the camera's
  // centre: the middle of the 1280 x 720 frame.
  EXPECT_EQ(pressed["pointer"]["held"], true);
  EXPECT_EQ(pressed["pointer"]["position"], (nlohmann::json{640.0, 360.0}));

  const auto end = nlohmann::json::parse(Read(dir_ / "out/end.json"));
  // move, release, 30 frames of waiting (0.5 s), then the tap's two frames.
  EXPECT_EQ(end["frame"], 38);
  EXPECT_EQ(end["pointer"]["held"], false);
  EXPECT_EQ(end["pointer"]["position"], (nlohmann::json{10.0, 20.0}));
}

TEST_F(HeadlessRun, FramesLimitAndFrameSize) {
  const fs::path script = Write("play.json", R"({"steps": [
    {"do": "tap", "target": "Cell"}, {"do": "dump", "file": "a.json"},
    {"do": "wait", "frames": 100}, {"do": "dump", "file": "never.json"}]})");
  ASSERT_EQ(Run(script, "--size 640x480 --frames 10"), 0) << err;
  const auto dump = nlohmann::json::parse(Read(dir_ / "out/a.json"));
  EXPECT_EQ(dump["pointer"]["position"], (nlohmann::json{320.0, 240.0}));
  EXPECT_FALSE(fs::exists(dir_ / "out/never.json"));
}

// The tiny scene has no loading screen to go, so waiting for the game to load runs out.
TEST_F(HeadlessRun, AWaitUntilLoadedThatRunsOutStopsTheRun) {
  const fs::path script = Write("play.json", R"({"steps": [
    {"do": "wait", "until": "loaded", "seconds": 0.5}, {"do": "dump", "file": "after.json"}]})");
  EXPECT_EQ(Run(script), 1);
  EXPECT_NE(err.find("step 1 (wait): the game did not load in time"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "out/after.json"));
}

TEST_F(HeadlessRun, MissingTargetStopsTheRunWithAMessage) {
  const fs::path script = Write("play.json", R"({"steps": [
    {"do": "wait", "frames": 2}, {"do": "hold", "target": "Plot/Barn", "seconds": 1},
    {"do": "dump", "file": "after.json"}]})");
  EXPECT_NE(Run(script), 0);
  EXPECT_NE(err.find("step 2 (hold): no active scene object named \"Plot/Barn\""),
            std::string::npos)
      << err;
  EXPECT_FALSE(fs::exists(dir_ / "out/after.json"));
  // An inactive object is not a target either.
  const fs::path hidden = Write("hidden.json", R"({"steps": [{"do": "tap", "target": "Hidden"}]})");
  EXPECT_NE(Run(hidden), 0);
  EXPECT_NE(err.find("no active scene object named \"Hidden\""), std::string::npos) << err;
}

TEST_F(HeadlessRun, BadScriptIsRefusedBeforeTheRun) {
  const fs::path script =
      Write("play.json", R"({"steps": [{"do": "screenshot", "file": "../escape.png"}]})");
  EXPECT_NE(Run(script), 0);
  EXPECT_NE(err.find("plain file name inside the output directory"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(dir_ / "escape.png"));
}

TEST_F(HeadlessRun, BadOptionsAreRefusedWithTheirReason) {
  const fs::path script = Write("play.json", R"({"steps": [{"do": "dump", "file": "a.json"}]})");
  const struct {
    const char* options;
    const char* reason;
  } cases[] = {
      {"--seed -1", "--seed needs a whole number >= 0"},
      {"--seed seven", "--seed needs a whole number >= 0"},
      {"--seed", "--seed needs a whole number >= 0"},
      {"--size 0x720", "--size needs WIDTHxHEIGHT"},
      {"--frames 1.5", "--frames needs a whole number >= 0"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(Run(script, c.options), 0) << c.options;
    EXPECT_NE(err.find(c.reason), std::string::npos) << c.options << ": " << err;
    EXPECT_FALSE(fs::exists(dir_ / "out/a.json")) << c.options;
  }
}

}  // namespace
