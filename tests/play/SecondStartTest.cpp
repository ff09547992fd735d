// Two starts of the program on one data folder: the first plays the road of one crop and
// quits; the second starts offline, waits for the network, and finds the same farm.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

// The first start is the crop road's run (CropRoadTest.cpp, built into the same program); the
// second starts on a copy of its data folder, so the first one's stays as that start left it.
class SecondStart : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    first_ = &SharedRun("tests/play/data/test_farm.json", "tests/play/scripts/crop_road.json");
    data_ =
        new fs::path(fs::temp_directory_path() / ("farm_second_start_" + std::to_string(getpid())));
    fs::remove_all(*data_);
    std::error_code missing;  // a failed first start: the second start's own checks say so
    fs::copy(first_->data_dir(), *data_, fs::copy_options::recursive, missing);
    second_ = new PlayRun("tests/play/data/test_farm.json", "tests/play/scripts/second_start.json",
                          *data_);
  }
  static void TearDownTestSuite() {
    delete second_;
    fs::remove_all(*data_);
    delete data_;
  }

  static fs::path* data_;
  static PlayRun* first_;
  static PlayRun* second_;
};

fs::path* SecondStart::data_ = nullptr;
PlayRun* SecondStart::first_ = nullptr;
PlayRun* SecondStart::second_ = nullptr;

TEST_F(SecondStart, TheFirstStartSavesItsGameInTheDataFolder) {
  ASSERT_TRUE(first_->ok()) << first_->failure();
  const nlohmann::json state = first_->Dump("09_ready.json")["persistence"];
  const nlohmann::json expected = {
      {"loaded", true},       {"token", true},     {"notConnected", false}, {"error", false},
      {"saveWaiting", false}, {"rebuilt", {0, 0}}, {"otherGame", false},    {"kept", 0}};
  for (const auto& [key, value] : expected.items()) EXPECT_EQ(state[key], value) << key;
  const fs::path& data = first_->data_dir();
  EXPECT_TRUE(fs::exists(data / "preferences.json"));
  EXPECT_TRUE(fs::exists(data / "storage.sqlite"));
  EXPECT_EQ(fs::status(data / "preferences.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(SecondStart, OfflineTheLoadingWaitsWithTheNotConnectedOverlay) {
  ASSERT_TRUE(second_->ok()) << second_->failure();
  const nlohmann::json state = second_->Dump("01_offline.json")["persistence"];
  EXPECT_EQ(state["loaded"], false);
  EXPECT_EQ(state["notConnected"], true);
  EXPECT_TRUE(second_->OfKind("01_offline.json", "PlantBase").empty());
}

TEST_F(SecondStart, TheSameFarmComesBackOnceTheNetworkIsThere) {
  ASSERT_TRUE(second_->ok()) << second_->failure();
  const nlohmann::json state = second_->Dump("02_restored.json")["persistence"];
  EXPECT_EQ(state["loaded"], true);
  EXPECT_EQ(state["notConnected"], false);
  // The stats, the terrain, the tasks, the bed and the crop.
  const nlohmann::json tasks_before = first_->Dump("09_ready.json")["tasks"];
  ASSERT_TRUE(tasks_before.is_array());
  const auto elements = 4 + tasks_before.size();
  EXPECT_EQ(state["rebuilt"], (nlohmann::json{elements, elements}));
  // Exactly the saved tasks, none fresh beside them.
  const nlohmann::json tasks_after = second_->Dump("02_restored.json")["tasks"];
  ASSERT_EQ(tasks_after.size(), tasks_before.size());
  for (std::size_t i = 0; i < tasks_after.size(); ++i) {
    for (const char* key : {"plant", "count", "collected"})
      EXPECT_EQ(tasks_after[i][key], tasks_before[i][key]) << key << " of task " << i;
    EXPECT_EQ(tasks_after[i]["loaded"], true);
  }
  EXPECT_EQ(second_->Dump("02_restored.json")["player"], first_->Dump("09_ready.json")["player"]);
  for (const char* kind : {"PlantBase", "Plant"}) {
    const auto before = first_->OfKind("09_ready.json", kind);
    const auto after = second_->OfKind("02_restored.json", kind);
    ASSERT_EQ(before.size(), 1u) << kind;
    ASSERT_EQ(after.size(), 1u) << kind;
    EXPECT_EQ(after[0]["record"], before[0]["record"]) << kind;
    EXPECT_EQ(after[0]["position"], before[0]["position"]) << kind;
  }
  EXPECT_EQ(second_->OfKind("02_restored.json", "Plant")[0]["bed"],
            second_->OfKind("02_restored.json", "PlantBase")[0]["path"]);
  // The saved crop keeps its own times: once its end time has passed on this run's clock too,
  // it is ready again.
  EXPECT_EQ(first_->OfKind("09_ready.json", "Plant")[0]["Ready"], true);
  EXPECT_EQ(second_->OfKind("03_later.json", "Plant")[0]["Ready"], true);
}

}  // namespace
}  // namespace farm::play
