// Five starts of the program on one data folder, on the game's own scene, everything bought
// through the shop: a bed with wheat, a chicken and a fence (first start); a plain restart; the
// restored crop and chicken harvested, the level they bring, a tree, a mill, a coop bought into
// the inventory and new wheat (third); the coop placed from its restored cell (fourth); a last
// plain restart. Each start must save exactly the farm the one before it left, every object
// with its record.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/play/Starts.hpp"
#include "tests/play/StoredGame.hpp"

namespace farm::play {
namespace {

constexpr int kStarts = 5;
const std::array<const char*, kStarts> kScripts = {
    "tests/play/scripts/restarts_1_farm.json", "tests/play/scripts/restarts_2_look.json",
    "tests/play/scripts/restarts_3_grow.json", "tests/play/scripts/restarts_4_place.json",
    "tests/play/scripts/restarts_5_look.json"};

// The first group of every match of `pattern` in `document`, in order.
std::vector<std::string> Matches(const std::string& document, const std::regex& pattern) {
  std::vector<std::string> found;
  for (auto it = std::sregex_iterator(document.begin(), document.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    found.push_back((*it)[1]);
  }
  return found;
}

// The elements of a document, by name, in document order.
std::vector<std::string> ElementNames(const std::string& document) {
  return Matches(document, std::regex("\n  <([A-Za-z]+)"));
}

// The record names the document's objects carry.
std::vector<std::string> RecordNames(const std::string& document) {
  return Matches(document, std::regex(" BuildableObject=\"([^\"]*)\""));
}

int Count(const std::vector<std::string>& names, const std::string& name) {
  return static_cast<int>(std::count(names.begin(), names.end(), name));
}

class FiveStarts : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    starts_ = std::make_unique<Starts>(
        "farm_five_starts", std::vector<std::string>(kScripts.begin(), kScripts.end()), "--seed 7");
  }
  static void TearDownTestSuite() { starts_.reset(); }

  static ::testing::AssertionResult Ran(int start) { return starts_->Ran(start); }
  static PlayRun& Run(int start) { return starts_->Run(start); }
  static const std::string& Stored(int start) { return starts_->Stored(start); }
  static nlohmann::json Player(int start, const std::string& dump) {
    return Run(start).Dump(dump)["player"];
  }
  static int Cells(int start, const std::string& dump, const std::string& item) {
    return starts_->Cells(start, dump, item);
  }

  static inline std::unique_ptr<Starts> starts_;
};

TEST_F(FiveStarts, EachStartSavesTheFarmTheLastOneLeftWithEveryRecord) {
  ASSERT_TRUE(Ran(1));
  const std::vector<std::string> first = ElementNames(Stored(1));
  for (const char* kind :
       {"PlayerStats", "CScaFact", "Task", "BuildableObject", "Plant", "Animal", "Decoraion"}) {
    EXPECT_GE(Count(first, kind), 1) << kind << " in the first start's document";
  }
  for (int start = 2; start <= kStarts; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(Ran(start));
    const nlohmann::json loaded = Run(start).Dump("01_loaded.json")["persistence"];
    EXPECT_EQ(loaded["loaded"], true);
    EXPECT_EQ(loaded["error"], false);
    // The document saved right after the rebuild is the one the last start left.
    ASSERT_TRUE(loaded["document"].is_string());
    EXPECT_EQ(WithoutTimeLeft(loaded["document"]), WithoutTimeLeft(Stored(start - 1)));
  }
  // Starts 2 and 5 only look: they leave what they found.
  EXPECT_EQ(WithoutTimeLeft(Stored(2)), WithoutTimeLeft(Stored(1)));
  EXPECT_EQ(WithoutTimeLeft(Stored(5)), WithoutTimeLeft(Stored(4)));

  const std::vector<std::string> third = ElementNames(Stored(3));
  for (const char* kind : {"BuildableObject", "Plant", "Animal", "Decoraion", "Tree", "Building",
                           "Item", "FromShop"}) {
    EXPECT_GE(Count(third, kind), 1) << kind << " in the third start's document";
  }
  const std::vector<std::string> fourth = ElementNames(Stored(4));
  EXPECT_EQ(Count(fourth, "FromShop"), 0) << "the coop left the inventory";
  EXPECT_EQ(Count(fourth, "Building"), 2) << "the mill and the coop";
  for (int start = 1; start <= kStarts; ++start) {
    for (const std::string& record : RecordNames(Stored(start))) {
      EXPECT_NE(ShopRecord(record), nullptr)
          << "start " << start << " saved an object with record \"" << record << "\"";
    }
  }
}

TEST_F(FiveStarts, RestoredObjectsKeepTheirRecordsAndTheRingNamesThem) {
  const std::vector<std::pair<int, std::vector<std::string>>> rings = {
      {2, {"Wheat", "Chicken", "Fence"}},
      {3, {"Bed"}},
      {4, {"Wheat", "Chicken", "Fence", "AppleTree", "Mill"}},
      {5, {"Wheat", "Chicken", "Fence", "AppleTree", "Mill", "Coop"}}};
  for (const auto& [start, objects] : rings) {
    ASSERT_TRUE(Ran(start));
    for (const std::string& object : objects) {
      SCOPED_TRACE("start " + std::to_string(start) + ", " + object);
      const std::string dump = "ring_" + object + ".json";
      const nlohmann::json ring = Run(start).Dump(dump)["ring"];
      EXPECT_EQ(ring["open"], true);
      EXPECT_EQ(ring["object"], object);
      const nlohmann::json entry = Run(start).Object(dump, object);
      ASSERT_TRUE(entry.is_object());
      ASSERT_TRUE(entry["record"].is_string());
      EXPECT_EQ(ring["name"], ShopRecord(entry["record"])["Name"]);
      EXPECT_EQ(entry["recordName"], ring["name"]);
    }
  }
  // No dump of a restarted game shows an object without its record.
  for (int start = 2; start <= kStarts; ++start) {
    const nlohmann::json loaded = Run(start).Dump("01_loaded.json");
    for (const nlohmann::json& object : loaded["objects"]) {
      if (!object.contains("record")) continue;
      EXPECT_TRUE(object["record"].is_string()) << "start " << start << ": " << object.dump();
    }
  }
}

TEST_F(FiveStarts, RestoredCropsAndAnimalsPayTheirRecordsProduce) {
  ASSERT_TRUE(Ran(3));
  const struct {
    const char* what;
    const char* before;
    const char* after;
    const char* record;
  } harvests[] = {{"the wheat", "02_wheat_ripe.json", "03_wheat_held.json", "WheatEntry"},
                  {"the chicken", "04_chicken_ready.json", "05_chicken_held.json", "ChickenEntry"}};
  for (const auto& h : harvests) {
    SCOPED_TRACE(h.what);
    const nlohmann::json record = ShopRecord(h.record);
    const nlohmann::json before = Player(3, h.before);
    const nlohmann::json after = Player(3, h.after);
    EXPECT_EQ(after["Money"].get<int>() - before["Money"].get<int>(), record["Profit"].get<int>());
    EXPECT_EQ(after["Exp"].get<int>() - before["Exp"].get<int>(), record["Exp"].get<int>());
    const std::string item = record["ItemProfit"];
    EXPECT_EQ(Cells(3, h.after, item), Cells(3, h.before, item) + 1) << item;
  }
  EXPECT_TRUE(Run(3).OfKind("03_wheat_held.json", "Plant").empty()) << "a harvested crop goes";
  // The restored chicken's produce brought the player to the level the mill and tree need.
  EXPECT_EQ(Player(3, "06_level.json")["Level"], 2);
}

// The restored inventory: the eggs are one cell that says how many there are; a tap on the
// wheat tells what it is and how many, and spends nothing; the coop bought into it names its
// record, and placing it pays the coop's build experience.
TEST_F(FiveStarts, FromTheRestoredInventoryProductsStayAndTheBoughtCoopPaysItsExperience) {
  ASSERT_TRUE(Ran(4));
  const int eggs = Cells(4, "01_loaded.json", "EggItem");
  ASSERT_GT(eggs, 1);
  const nlohmann::json tapped = Run(4).Dump("02_products_tapped.json");
  const nlohmann::json& piles = tapped["inventory"]["piles"];
  const auto pile = std::find_if(piles.begin(), piles.end(),
                                 [](const nlohmann::json& p) { return p["item"] == "EggItem"; });
  ASSERT_NE(pile, piles.end());
  EXPECT_EQ((*pile)["cells"], eggs);
  EXPECT_EQ((*pile)["count"], "×" + std::to_string(eggs));
  EXPECT_EQ(Cells(4, "02_products_tapped.json", "WheatItem"),
            Cells(4, "01_loaded.json", "WheatItem"));
  EXPECT_EQ(Cells(4, "02_products_tapped.json", "WheatItem"), 1);
  const nlohmann::json& widgets = tapped["widgets"];
  EXPECT_TRUE(std::any_of(widgets.begin(), widgets.end(), [](const nlohmann::json& w) {
    return w.value("text", "") == "Пшеница: 1 шт.";
  }));

  const nlohmann::json coop = ShopRecord("CoopEntry");
  const nlohmann::json cells = Run(4).Dump("02_inventory.json")["inventory"]["cells"];
  const auto bought = std::find_if(cells.begin(), cells.end(), [](const nlohmann::json& cell) {
    return cell["kind"] == "FromShop";
  });
  ASSERT_NE(bought, cells.end());
  EXPECT_EQ((*bought)["name"], coop["Name"]) << "the restored cell names its record";

  const nlohmann::json before = Player(4, "02_inventory.json");
  const nlohmann::json after = Player(4, "03_coop_placed.json");
  EXPECT_EQ(after["Exp"].get<int>() - before["Exp"].get<int>(), coop["Exp"].get<int>());
  const nlohmann::json placed = Run(4).Object("03_coop_placed.json", "Coop");
  ASSERT_TRUE(placed.is_object());
  EXPECT_EQ(placed["record"], "CoopEntry");
  EXPECT_NE(Stored(4).find("<Building BuildableObject=\"CoopEntry\""), std::string::npos);
  ASSERT_TRUE(Ran(5));
  EXPECT_EQ(Run(5).Object("01_loaded.json", "Coop")["record"], "CoopEntry");
}

}  // namespace
}  // namespace farm::play
