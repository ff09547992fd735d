// The frame gate on the game's own scene at a phone's size: a run that passes the frames in
// which nothing can change writes the same dumps and screenshots, frame for frame, as a run
// that plays every frame in full; the frames it passes are those of a farm left alone, while
// a countdown, a ripening crop and a held finger keep their frames running; and every frame it
// would pass, run anyway, changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

constexpr const char* kScript = "tests/play/scripts/frame_gate.json";
constexpr const char* kOptions = "--seed 1 --size 2400x1080";

class FrameGate : public ::testing::Test {
 protected:
  static void TearDownTestSuite() {
    gated_.reset();
    every_.reset();
    checked_.reset();
  }
  static PlayRun& Make(std::unique_ptr<PlayRun>& run, const std::string& extra) {
    if (run == nullptr) {
      run = std::make_unique<PlayRun>("", kScript, std::filesystem::path(),
                                      std::string(kOptions) + extra);
    }
    return *run;
  }
  static PlayRun& Gated() { return Make(gated_, ""); }
  static PlayRun& Every() { return Make(every_, " --no-frame-gate"); }
  static PlayRun& Checked() { return Make(checked_, " --check-idle-frames"); }
  static std::int64_t Passed(PlayRun& run, const std::string& dump) {
    return run.Dump(dump)["drawing"].value("framesPassed", std::int64_t{-1});
  }
  static std::int64_t Frame(PlayRun& run, const std::string& dump) {
    return run.Dump(dump)["frame"].get<std::int64_t>();
  }

 private:
  static inline std::unique_ptr<PlayRun> gated_;
  static inline std::unique_ptr<PlayRun> every_;
  static inline std::unique_ptr<PlayRun> checked_;
};

TEST_F(FrameGate, PassingQuietFramesChangesNoDumpAndNoScreenshot) {
  PlayRun& gated = Gated();
  ASSERT_TRUE(gated.ok()) << gated.failure();
  PlayRun& every = Every();
  ASSERT_TRUE(every.ok()) << every.failure();
  int dumps = 0;
  int pictures = 0;
  for (const auto& entry : std::filesystem::directory_iterator(every.out())) {
    const std::string file = entry.path().filename().string();
    SCOPED_TRACE(file);
    if (entry.path().extension() == ".png") {
      ++pictures;
      EXPECT_EQ(gated.Bytes(file), every.Bytes(file));
      continue;
    }
    ++dumps;
    nlohmann::json a = gated.Dump(file);
    nlohmann::json b = every.Dump(file);
    ASSERT_FALSE(a.is_null());
    EXPECT_EQ(b["drawing"].value("framesPassed", -1), 0);
    a["drawing"].erase("framesPassed");
    b["drawing"].erase("framesPassed");
    EXPECT_EQ(a, b);
  }
  EXPECT_GE(dumps, 20);
  EXPECT_GE(pictures, 4);
}

TEST_F(FrameGate, AFarmLeftAlonePassesItsFramesAndWhatChangesKeepsThemRunning) {
  PlayRun& gated = Gated();
  ASSERT_TRUE(gated.ok()) << gated.failure();
  // Four seconds of a still plot: all but a few frames are passed.
  const std::int64_t still = Frame(gated, "02_plot_idle.json") - Frame(gated, "01_plot.json");
  const std::int64_t passed = Passed(gated, "02_plot_idle.json") - Passed(gated, "01_plot.json");
  EXPECT_GE(still, 200);
  EXPECT_GE(passed, still - 10);

  // The ring's countdown changes its text every second, on time.
  EXPECT_EQ(gated.Dump("04_ring.json")["ring"]["time"], "0:00:26");
  EXPECT_EQ(gated.Dump("05_ring_second.json")["ring"]["time"], "0:00:25");
  EXPECT_EQ(gated.Dump("06_ring_third.json")["ring"]["time"], "0:00:24");
  EXPECT_GT(Passed(gated, "05_ring_second.json"), Passed(gated, "04_ring.json"))
      << "between the seconds nothing changes";

  // The crop turns ready in one frame of the frame-by-frame dumps, the same as when every
  // frame runs (the dumps are compared above), and its frames around it are run.
  int ready_at = -1;
  for (int i = 0; i < 64; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "08_ripening_%02d.json", i);
    const nlohmann::json wheat = gated.Object(name, "Wheat");
    ASSERT_FALSE(wheat.is_null()) << name;
    if (wheat.value("Ready", false) && ready_at < 0) ready_at = i;
  }
  EXPECT_GT(ready_at, 0) << "not ready at the first dump";

  // While a finger holds the ripe crop no frame is passed.
  EXPECT_EQ(Passed(gated, "15_holding.json"), Passed(gated, "14_ripe.json"));
  EXPECT_TRUE(gated.Dump("16_harvested.json")["objects"].is_array());
  EXPECT_TRUE(gated.Object("16_harvested.json", "Wheat").is_null()) << "harvested";
}

TEST_F(FrameGate, EveryFrameItWouldPassChangesNothingWhenRun) {
  PlayRun& checked = Checked();
  ASSERT_TRUE(checked.ok()) << checked.failure();
  const nlohmann::json drawing = checked.Dump("16_harvested.json")["drawing"];
  EXPECT_EQ(drawing.value("framesPassed", -1), 0) << "checked frames are run";
  EXPECT_GT(drawing.value("passesChecked", 0), 1000);
  EXPECT_EQ(drawing.value("stalePasses", -1), 0);
  EXPECT_EQ(drawing.value("staleSkips", -1), 0);
}

}  // namespace
}  // namespace farm::play
