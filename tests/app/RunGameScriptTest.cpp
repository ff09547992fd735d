// scripts/run-game.sh (what `make run` starts) on a machine without a display: a headless run
// asked for goes ahead, and without one the message shows commands that work.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Result {
  int code = -1;
  std::string out;
};

// Runs a shell command with no display in its environment.
Result RunWithoutDisplay(const std::string& command) {
  const std::string full = "env -u DISPLAY -u WAYLAND_DISPLAY " + command + " 2>&1";
  Result result;
  FILE* pipe = popen(full.c_str(), "r");
  if (pipe == nullptr) return result;
  char buffer[4096];
  std::size_t n = 0;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
  const int status = pclose(pipe);
  result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

const std::string kScript = std::string("bash '") + FARM_SOURCE_DIR + "/scripts/run-game.sh' ";
const std::string kFarm = std::string("'") + FARM_BINARY_DIR + "/app/farm'";

TEST(RunGameScript, HeadlessRunGoesAheadWithoutADisplay) {
  const fs::path data = fs::temp_directory_path() / ("farm_run_script_" + std::to_string(getpid()));
  const Result run = RunWithoutDisplay(kScript + kFarm + " --headless --sim-clock --frames 2 " +
                                       "--data-dir '" + data.string() + "'");
  fs::remove_all(data);
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_EQ(run.out.find("No display"), std::string::npos) << run.out;

  const Result help = RunWithoutDisplay(kScript + kFarm + " --help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("usage: farm"), std::string::npos) << help.out;
}

// The commands the message shows are the program's own options and files that exist.
TEST(RunGameScript, MessageShowsWorkingCommands) {
  const Result message = RunWithoutDisplay(kScript + kFarm);
  EXPECT_EQ(message.code, 0);
  EXPECT_NE(message.out.find("No display"), std::string::npos) << message.out;
  for (const char* file : {"/tests/play/scripts/shop_crop_road.json"}) {
    const std::string path = std::string(FARM_SOURCE_DIR) + file;
    EXPECT_NE(message.out.find("'" + path + "'"), std::string::npos) << file;
    EXPECT_TRUE(fs::exists(path)) << path;
  }
  EXPECT_NE(message.out.find("--headless --sim-clock --frames 600"), std::string::npos);
  EXPECT_NE(message.out.find("xvfb-run -a "), std::string::npos);
}

}  // namespace
