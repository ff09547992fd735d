// Four starts on one data folder, each ended in the middle of something: a bed bought and
// dragged but not yet confirmed (its price was paid and nothing stood on the plot at the
// restart), a chicken being moved when the game was paused and then quit, a fence taken from
// the inventory and left unconfirmed, and at last a bed placed for good. Nothing the player
// paid for is lost, and nothing is paid for twice.
#include <gtest/gtest.h>

#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "tests/play/Starts.hpp"
#include "tests/play/StoredGame.hpp"

namespace farm::play {
namespace {

// Two dumped positions on the same point of the plot (depth apart: a dragged object floats).
bool SamePlace(const nlohmann::json& a, const nlohmann::json& b) {
  return a.is_array() && b.is_array() && a.size() >= 2 && b.size() >= 2 && a[0] == b[0] &&
         a[1] == b[1];
}

class QuitMidway : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    starts_ = std::make_unique<Starts>(
        "farm_quit_midway",
        std::vector<std::string>{"tests/play/scripts/quit_midway_1_buy.json",
                                 "tests/play/scripts/quit_midway_2_move.json",
                                 "tests/play/scripts/quit_midway_3_item.json",
                                 "tests/play/scripts/quit_midway_4_place.json"},
        "--seed 7");
  }
  static void TearDownTestSuite() { starts_.reset(); }

  static ::testing::AssertionResult Ran(int start) { return starts_->Ran(start); }
  static PlayRun& Run(int start) { return starts_->Run(start); }
  static int Money(int start, const std::string& dump) {
    return Run(start).Dump(dump)["player"]["Money"].get<int>();
  }
  // The money the document start `start` left in the storage says.
  static int StoredMoney(int start) {
    std::smatch found;
    const std::string& document = starts_->Stored(start);
    if (!std::regex_search(document, found, std::regex("<PlayerStats Money=\"(-?[0-9]+)\"")))
      return -1;
    return std::stoi(found[1]);
  }
  static int Cells(int start, const std::string& dump, const std::string& item) {
    return starts_->Cells(start, dump, item);
  }

  static inline std::unique_ptr<Starts> starts_;
};

TEST_F(QuitMidway, APurchaseNotYetConfirmedAtTheQuitComesBackAsItsPrice) {
  ASSERT_TRUE(Ran(1));
  ASSERT_TRUE(Ran(2));
  const int bed = ShopRecord("BedEntry")["Price"];
  const nlohmann::json placing = Run(1).Dump("01_bed_unconfirmed.json");
  ASSERT_EQ(placing["placement"]["current"], "Bed");
  const int paid = Money(1, "01_bed_unconfirmed.json");
  // The document the quit left gives the bed's price back, as its cancel would have.
  EXPECT_EQ(StoredMoney(1), paid + bed);
  EXPECT_EQ(Money(2, "01_loaded.json"), paid + bed);
  EXPECT_TRUE(Run(2).OfKind("01_loaded.json", "PlantBase").empty());
  EXPECT_TRUE(Run(2).Object("01_loaded.json", "Chicken").is_object());
  // Bought for good at the fourth start, the bed is paid for once.
  ASSERT_TRUE(Ran(4));
  EXPECT_EQ(Money(4, "01_loaded.json"), paid + bed);
  EXPECT_EQ(Money(4, "02_bed_placed.json"), paid);
  EXPECT_EQ(StoredMoney(4), paid);
  EXPECT_EQ(Run(4).OfKind("02_bed_placed.json", "PlantBase").size(), 1u);
}

TEST_F(QuitMidway, AMoveLeftUnfinishedKeepsTheObjectWhereItStoodAndItsPriceIsNotPaidBack) {
  ASSERT_TRUE(Ran(2));
  ASSERT_TRUE(Ran(3));
  const nlohmann::json before = Run(2).Object("01_loaded.json", "Chicken");
  const nlohmann::json moving = Run(2).Object("02_chicken_moving.json", "Chicken");
  ASSERT_TRUE(before.is_object());
  ASSERT_TRUE(moving.is_object());
  ASSERT_EQ(Run(2).Dump("02_chicken_moving.json")["placement"]["current"], "Chicken");
  EXPECT_FALSE(SamePlace(moving["position"], before["position"])) << "the drag moved it";
  // The pause and the quit saved the chicken where it was last put down, and no money.
  const nlohmann::json restored = Run(3).Object("01_loaded.json", "Chicken");
  ASSERT_TRUE(restored.is_object());
  EXPECT_TRUE(SamePlace(restored["position"], before["position"]))
      << restored["position"].dump() << " against " << before["position"].dump();
  EXPECT_EQ(Money(3, "01_loaded.json"), Money(2, "01_loaded.json"));
  EXPECT_EQ(StoredMoney(2), Money(2, "01_loaded.json"));
}

TEST_F(QuitMidway, AnItemLeftUnconfirmedStaysInTheInventory) {
  ASSERT_TRUE(Ran(3));
  ASSERT_TRUE(Ran(4));
  ASSERT_EQ(Run(3).Dump("02_fence_unconfirmed.json")["placement"]["current"], "Fence");
  EXPECT_EQ(Cells(3, "01_loaded.json", "Fence"), 1);
  EXPECT_EQ(Cells(4, "01_loaded.json", "Fence"), 1);
  EXPECT_TRUE(Run(4).Object("01_loaded.json", "Fence").is_null()) << "never put down";
  // The fence was bought before: leaving its placement pays nothing back.
  EXPECT_EQ(Money(4, "01_loaded.json"), Money(3, "01_loaded.json"));
}

}  // namespace
}  // namespace farm::play
