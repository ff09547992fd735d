// The action ring in the whole game, played headless on the test scene: presses on the plot
// open it over beds, crops and buildings, a pan frees it, a placement and a refused purchase
// leave it as a player expects; a ripe crop is harvested by a one-second hold, and a release or
// a pan before that harvests nothing; a ready animal pays on every hold.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/play/PlayChecks.hpp"
#include "tests/play/PlayRun.hpp"

namespace farm::play {
namespace {

// The amounts one collection should add to the player, in money and experience. The checks below
// compare differences against an earlier dump, so these have to match what the played scene pays,
// while the starting balance may be anything.
constexpr int kWheatProfit = 25;
constexpr int kWheatExp = 3;
constexpr int kChickenProfit = 15;
constexpr int kChickenExp = 4;

nlohmann::json Ring(PlayRun& run, const std::string& dump) {
  return run.Dump(dump)["ring"];
}

// The button has to be listed in the dump even when it is hidden, since the lookup is on a const
// document and cannot create a missing entry.
bool Shown(const nlohmann::json& ring, const char* button) {
  return ring["buttons"][button]["shown"].get<bool>();
}

// The whole text has to match: "0:01:30" passes and "01:30" does not, because the hours are
// required even when they are zero. A null or other non-text value gives false before the
// conversion that would throw on it.
bool IsLongTime(const nlohmann::json& text) {
  return text.is_string() &&
         std::regex_match(text.get<std::string>(), std::regex(R"(\d+:\d\d:\d\d)"));
}

// The state shared by every case where no ring is up. CanOpen and collectFlag are left out,
// because a placement also leaves the ring free while CanOpen is false; the callers check those
// two where they matter.
void ExpectFree(const nlohmann::json& ring) {
  EXPECT_EQ(ring["open"], false);
  EXPECT_EQ(ring["shown"], false);
  EXPECT_EQ(ring["collecting"], false);
  EXPECT_EQ(ring["object"], nullptr);
}

// All the blocks read dumps of one scripted run, and some compare a dump with an earlier one, so a
// step added to the script can shift what later blocks see.
TEST(Ring, PressesOnThePlotOpenItForWhatWasPressed) {
  PlayRun run("tests/play/data/test_farm.json", "tests/play/scripts/ring_presses.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  {
    SCOPED_TRACE("a free bed: its name with Delete and Move");
    auto ring = Ring(run, "01_bed_ring.json");
    EXPECT_EQ(ring["open"], true);
    EXPECT_EQ(ring["shown"], true);
    EXPECT_EQ(ring["object"], "Bed");
    EXPECT_EQ(ring["name"], "Грядка");
    EXPECT_TRUE(Shown(ring, "Delete"));
    EXPECT_TRUE(Shown(ring, "Move"));
    EXPECT_FALSE(Shown(ring, "Water"));
    EXPECT_EQ(ring["timeShown"], false);
    // Big enough for a finger, once the opening animation is over.
    for (const char* button : {"Water", "Fertilize", "Delete", "Move"}) {
      // The size is checked for Water too, which is hidden over a bed, so a hidden button still
      // needs its size in the dump.
      const nlohmann::json size = ring["buttons"][button]["size"];
      ASSERT_TRUE(size.is_array()) << button;
      EXPECT_GE(size[0].get<double>(), 48) << button;
      EXPECT_GE(size[1].get<double>(), 48) << button;
    }
    EXPECT_TRUE(IsPng(run.Bytes("01_bed_ring.png")));
  }
  {
    SCOPED_TRACE("a pan frees it");
    ExpectFree(Ring(run, "02_after_pan.json"));
  }
  {
    SCOPED_TRACE("during a placement the press drops the crop and opens nothing");
    auto ring = Ring(run, "03_placing.json");
    ExpectFree(ring);
    EXPECT_EQ(ring["CanOpen"], false);
    EXPECT_TRUE(Near(run.Object("03_placing.json", "Wheat")["position"], {2, 4, 0}));
  }
  {
    SCOPED_TRACE("a growing crop: its name and time, care buttons greyed, no Move");
    auto ring = Ring(run, "04_crop_ring.json");
    EXPECT_EQ(ring["object"], "Wheat");
    EXPECT_EQ(ring["name"], "Пшеница");
    EXPECT_EQ(ring["timeShown"], true);
    EXPECT_TRUE(IsLongTime(ring["time"])) << ring["time"];
    EXPECT_TRUE(Shown(ring, "Delete"));
    EXPECT_FALSE(Shown(ring, "Move"));
    for (const char* care : {"Water", "Fertilize"}) {
      EXPECT_TRUE(Shown(ring, care)) << care;
      EXPECT_EQ(ring["buttons"][care]["interactable"], false) << care;
    }
    // A second later the time has gone down.
    auto later = Ring(run, "05_crop_ring_later.json");
    // This compares text, not numbers. It works while both times have equally many hour digits:
    // "0:01:29" sorts before "0:01:30", but "9:59:59" would sort after "10:00:00".
    EXPECT_LT(later["time"].get<std::string>(), ring["time"].get<std::string>());
  }
  {
    SCOPED_TRACE("Delete asks first, then Да removes the crop and leaves the bed free");
    auto asks = Ring(run, "06_delete_asks.json");
    // The ring lets go of the crop as soon as the question appears, so the dialog has to keep the
    // object itself; the crop exists until the answer.
    ExpectFree(asks);
    EXPECT_EQ(asks["deleteDialog"]["open"], true);
    EXPECT_EQ(asks["deleteDialog"]["name"], "Пшеница");
    EXPECT_EQ(asks["deleteDialog"]["object"], "Wheat");
    EXPECT_FALSE(run.Object("06_delete_asks.json", "Wheat").is_null());
    EXPECT_EQ(Ring(run, "06_crop_deleted.json")["deleteDialog"]["open"], false);
    EXPECT_TRUE(run.Object("06_crop_deleted.json", "Wheat").is_null());
    // The bed's own link has to be cleared along with the crop.
    EXPECT_EQ(run.Object("06_crop_deleted.json", "Bed")["crop"], nullptr);
    ExpectFree(Ring(run, "06_crop_deleted.json"));
  }
  {
    SCOPED_TRACE("a working building: its time as hours, minutes and seconds");
    auto ring = Ring(run, "07_building_ring.json");
    EXPECT_EQ(ring["object"], "Mill");
    EXPECT_EQ(ring["name"], "Мельница");
    EXPECT_EQ(ring["timeShown"], true);
    EXPECT_TRUE(IsLongTime(ring["time"])) << ring["time"];
    EXPECT_TRUE(Shown(ring, "Move"));
  }
  {
    SCOPED_TRACE("a refused purchase leaves the ring free to open");
    EXPECT_EQ(run.Dump("08_coop_refused.json")["player"]["Money"],
              run.Dump("07_building_ring.json")["player"]["Money"]);
    // The placement earlier in this run had set CanOpen to false; a refusal must not leave it that
    // way.
    EXPECT_EQ(Ring(run, "08_coop_refused.json")["CanOpen"], true);
    // The no-money message is a window: the ring opens again once it is closed.
    EXPECT_EQ(run.Dump("08_coop_refused.json")["shop"]["noMoneyWindow"]["open"], true);
    auto ring = Ring(run, "09_bed_after_refusal.json");
    EXPECT_EQ(ring["open"], true);
    EXPECT_EQ(ring["object"], "Bed");
  }
}

TEST(Ring, HoldingAReadyObjectForOneSecondCollectsIt) {
  PlayRun run("tests/play/data/test_farm.json", "tests/play/scripts/ring_hold.json");
  ASSERT_TRUE(run.ok()) << run.failure();
  ASSERT_EQ(run.Object("01_ripe.json", "Wheat")["Ready"], true);
  // Taken once the crop is ripe and before any hold, this is the baseline for both the cancelled
  // holds and the harvest.
  const nlohmann::json start = run.Dump("01_ripe.json")["player"];
  {
    SCOPED_TRACE("while held: collecting, the hold shown, the ring's window hidden");
    auto ring = Ring(run, "02_holding.json");
    EXPECT_EQ(ring["collecting"], true);
    EXPECT_EQ(ring["collectFlag"], true);
    // Open and shown are separate flags: the ring stays open through the hold, though its window
    // is not shown.
    EXPECT_EQ(ring["open"], true);
    EXPECT_EQ(ring["shown"], false);
    EXPECT_TRUE(IsPng(run.Bytes("01_holding.png")));
  }
  struct Cancelled {
    const char* what;
    const char* dump;
  };
  for (const Cancelled& c : {Cancelled{"released after half a second", "03_released_early.json"},
                             Cancelled{"a pan during the hold", "04_panned.json"},
                             Cancelled{"still there after the pan", "05_after_pan.json"}}) {
    SCOPED_TRACE(c.what);
    ExpectFree(Ring(run, c.dump));
    EXPECT_EQ(Ring(run, c.dump)["collectFlag"], false);
    // The crop has to stay ready after each cancelled hold, as the harvest below uses the same
    // one.
    EXPECT_EQ(run.Object(c.dump, "Wheat")["Ready"], true);
    EXPECT_EQ(run.Dump(c.dump)["player"], start);
  }
  {
    SCOPED_TRACE("held for a second: harvested and paid, the bed free");
    EXPECT_TRUE(run.Object("06_harvested.json", "Wheat").is_null());
    EXPECT_EQ(run.Object("06_harvested.json", "Bed")["crop"], nullptr);
    const nlohmann::json player = run.Dump("06_harvested.json")["player"];
    EXPECT_EQ(player["Money"], start["Money"].get<int>() + kWheatProfit);
    EXPECT_EQ(player["Exp"], start["Exp"].get<int>() + kWheatExp);
    ExpectFree(Ring(run, "06_harvested.json"));
    EXPECT_EQ(Ring(run, "06_harvested.json")["collectFlag"], false);
  }
  {
    SCOPED_TRACE("the next press opens the ring again");
    auto ring = Ring(run, "07_bed_ring.json");
    EXPECT_EQ(ring["object"], "Bed");
    EXPECT_EQ(ring["shown"], true);
  }
  {
    SCOPED_TRACE("a ready chicken pays on every hold and stays ready");
    // Read after the harvest, so the wheat's pay is already included.
    const nlohmann::json before = run.Dump("07_bed_ring.json")["player"];
    int round = 0;
    for (const char* dump : {"08_chicken_collected.json", "09_chicken_again.json"}) {
      ++round;
      const nlohmann::json player = run.Dump(dump)["player"];
      // The gains add up from one baseline: 15 money and 4 experience after the first hold, 30 and
      // 8 after the second. A hold that paid nothing or paid twice would break the sum.
      EXPECT_EQ(player["Money"], before["Money"].get<int>() + round * kChickenProfit) << dump;
      EXPECT_EQ(player["Exp"], before["Exp"].get<int>() + round * kChickenExp) << dump;
      EXPECT_EQ(run.Object(dump, "Chicken")["Ready"], true) << dump;
      ExpectFree(Ring(run, dump));
    }
  }
}

}  // namespace
}  // namespace farm::play
