// A big farm, as the benchmarks' save writer makes one (placed objects of every kind, a full
// inventory, more saved tasks than the list holds), started three times on one data folder:
// each start rebuilds, behind the loading screen of the game's own scene, the whole farm that
// the start before it saved when it was paused and quit.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <pugixml.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "bench/SaveMaker.hpp"
#include "engine/time/SimulatedClock.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

namespace fs = std::filesystem;

constexpr int kObjects = 1200;
constexpr int kItems = 150;
constexpr int kTasks = 6;

// One placed object as the save names it or a dump shows it: its kind, its record and its
// point to a hundredth.
using Placed = std::tuple<std::string, std::string, long, long>;

long Hundredths(double v) {
  return std::lround(v * 100);
}

// What the saved document places.
std::vector<Placed> PlacedIn(const std::string& document) {
  static const std::map<std::string, std::string> kinds = {
      {"BuildableObject", "PlantBase"}, {"Plant", "Plant"},
      {"Building", "Building"},         {"Animal", "Animal"},
      {"Decoraion", "Decoration"},      {"Tree", "Tree"}};
  pugi::xml_document parsed;
  parsed.load_string(document.c_str());
  std::vector<Placed> placed;
  for (const pugi::xml_node element : parsed.child("DATA").children()) {
    const auto kind = kinds.find(element.name());
    if (kind == kinds.end()) continue;
    const bool crop = kind->second == "Plant";
    placed.emplace_back(kind->second, element.attribute("BuildableObject").value(),
                        Hundredths(element.attribute(crop ? "PX" : "X").as_double()),
                        Hundredths(element.attribute(crop ? "PY" : "Y").as_double()));
  }
  std::sort(placed.begin(), placed.end());
  return placed;
}

// What a dump shows placed; a crop must stand on a bed and a bed hold a crop or none.
std::vector<Placed> PlacedIn(PlayRun& run, const std::string& file) {
  std::vector<Placed> placed;
  const nlohmann::json dump = run.Dump(file);
  if (!dump.is_object()) return placed;
  for (const nlohmann::json& entry : dump["objects"]) {
    if (!entry.contains("kind") || !entry.contains("record")) continue;  // no placed object
    if (entry["kind"] == "Plant" && entry["bed"].is_null()) continue;    // not where it was
    placed.emplace_back(entry["kind"].get<std::string>(),
                        entry["record"].is_string() ? entry["record"].get<std::string>() : "",
                        Hundredths(entry["Position"][0].get<double>()),
                        Hundredths(entry["Position"][1].get<double>()));
  }
  std::sort(placed.begin(), placed.end());
  return placed;
}

int Occurrences(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    ++count;
  return count;
}

class BigFarm : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    data_ = new fs::path(fs::temp_directory_path() / ("farm_big_farm_" + std::to_string(getpid())));
    fs::remove_all(*data_);
    // Saved as if a day after the moment the scripted runs' clock starts: no crop ripens
    // during the runs, so the harvesting machine takes none and the farm stays as saved.
    document_ = new std::string(
        bench::MakeSave({kObjects, kItems, kTasks},
                        engine::SimulatedClock().Now() + engine::TimeSpan::FromDays(1)));
    bench::StoreSave(*data_, *document_);
    for (PlayRun*& run : runs_) run = new PlayRun("", "tests/play/scripts/big_farm.json", *data_);
  }
  static void TearDownTestSuite() {
    for (PlayRun*& run : runs_) delete run;
    fs::remove_all(*data_);
    delete data_;
    delete document_;
  }

  static fs::path* data_;
  static std::string* document_;
  static PlayRun* runs_[3];
};

fs::path* BigFarm::data_ = nullptr;
std::string* BigFarm::document_ = nullptr;
PlayRun* BigFarm::runs_[3] = {};

TEST_F(BigFarm, EveryStartRebuildsTheWholeFarmBehindTheLoadingScreen) {
  const std::vector<Placed> saved = PlacedIn(*document_);
  ASSERT_EQ(saved.size(), static_cast<std::size_t>(kObjects));
  const std::size_t elements = 2 + kTasks + kItems + kObjects;
  for (int start = 0; start < 3; ++start) {
    SCOPED_TRACE("start " + std::to_string(start + 1));
    PlayRun& run = *runs_[start];
    ASSERT_TRUE(run.ok()) << run.failure();
    const nlohmann::json loaded = run.Dump("loaded.json");
    EXPECT_EQ(loaded["persistence"]["loaded"], true);
    EXPECT_EQ(loaded["persistence"]["error"], false);
    // The first start reads the save as made; each later one what the start before it saved,
    // which holds the tasks the list kept.
    const std::size_t here = start == 0 ? elements : elements - kTasks + 3;
    EXPECT_EQ(loaded["persistence"]["rebuilt"], (nlohmann::json{here, here}));
    EXPECT_EQ(PlacedIn(run, "loaded.json"), saved) << "every object of every kind, in its place";
    const nlohmann::json cells = loaded["inventory"]["cells"];
    ASSERT_TRUE(cells.is_array());
    EXPECT_EQ(cells.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(loaded["tasks"].size(), 3u) << "the list holds its three";
    EXPECT_EQ(Occurrences(run.failure(), "Loading: skipped"), start == 0 ? kTasks - 3 : 0);
    EXPECT_TRUE(IsPng(run.Bytes("loaded.png")));
    const nlohmann::json paused = run.Dump("paused.json")["persistence"];
    EXPECT_EQ(paused["uploading"], false) << "the pause's save has its answer";
    EXPECT_EQ(paused["saveWaiting"], false) << "the pause's save reached the service";
    EXPECT_GE(paused["uploads"], 1u);
    EXPECT_EQ(paused["error"], false);
  }
  // The same cells and tasks from one start to the next.
  for (int start = 1; start < 3; ++start) {
    EXPECT_EQ(runs_[start]->Dump("loaded.json")["inventory"]["cells"],
              runs_[0]->Dump("loaded.json")["inventory"]["cells"]);
    for (std::size_t i = 0; i < 3; ++i) {
      for (const char* key : {"plant", "count", "collected"}) {
        EXPECT_EQ(runs_[start]->Dump("loaded.json")["tasks"][i][key],
                  runs_[0]->Dump("loaded.json")["tasks"][i][key]);
      }
    }
  }
}

}  // namespace
}  // namespace farm::play
