// Player stats: the level check and its events in order, charges and refunds, build and
// collect rewards, and loading a saved game.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "game/farm/Animal.hpp"
#include "game/farm/BuildableObject.hpp"
#include "game/farm/Plant.hpp"
#include "tests/game/support/EventRecorder.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/NotificationSlots.hpp"

namespace farm {
namespace {

// Every stats event in the order raised, as "money 1200", "level 4", ...
class StatsLog {
 public:
  // All five events write into one list, so a test can check their order across events and not
  // just the values of each.
  StatsLog() {
    Listen(EventsManager::onMoneyChange, "money");
    Listen(EventsManager::onCrystalChange, "crystal");
    Listen(EventsManager::onLevelUp, "level");
    Listen(EventsManager::onExpUp, "exp");
    Listen(PlayerStats::checkSaleObjects);
  }
  std::vector<std::string> lines;

 private:
  // The name is taken by value and copied into the callback, which outlives this call.
  template <class Handler>
  void Listen(Event<Handler>& event, std::string name) {
    subscriptions_.Add(event, Handler::Callable(this, [this, name](std::int32_t v) {
                         lines.push_back(name + " " + std::to_string(v));
                       }));
  }
  // checkSaleObjects carries no number, so its line is the bare name.
  void Listen(Event<PlayerStats::CheckSaleObjects>& event) {
    subscriptions_.Add(event, PlayerStats::CheckSaleObjects::Callable(
                                  this, [this] { lines.push_back("checkSaleObjects"); }));
  }
  // Declared after lines, so it is destroyed first, while the list its callbacks append to still
  // exists.
  EventSubscriptions subscriptions_;
};

// With a single notification slot, every level-up notice lands in slot 0, where the tests read it.
class PlayerStatsTest : public FarmSceneFixture {
 protected:
  // Where a level-up notice shows.
  NotificationSlots notices{scene, 1};

  // The fields are set before the frame because the first frame runs the level check on them. From
  // level 1 up, with experience below 100 times the level, that check changes nothing. A StatsLog
  // made after this call misses the first frame's events; one made before it records them.
  PlayerStats& Start(std::int32_t level, std::int32_t exp, std::int32_t money,
                     std::int32_t crystals) {
    auto& stats = scene.CreateObject("Stats").AddComponent<PlayerStats>();
    stats.Level = level;
    stats.Exp = exp;
    stats.Money = money;
    stats.Crystals = crystals;
    scene.RunFrame(kFrame);
    return stats;
  }
};

// The starting level and experience, the points gained, then the level and the exact event lines
// expected. The name becomes the suffix of the test's name, so it must be unique and free of
// spaces.
struct LevelCase {
  const char* name;
  std::int32_t level, exp, gain;
  std::int32_t new_level;
  std::vector<std::string> events;
};
void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.name;
}

class LevelTest : public PlayerStatsTest, public ::testing::WithParamInterface<LevelCase> {};

// One formula covers both outcomes. From level 3 with 280, a gain of 50 makes 330 against 300:
// level 4 pays 300 x 4 = 1200 money and 4 crystals on top of the starting 100 and 10.
TEST_P(LevelTest, ExperienceRaisesTheLevelByOneAtMost) {
  const LevelCase& c = GetParam();
  PlayerStats& stats = Start(c.level, c.exp, 100, 10);
  StatsLog log;
  stats.AddExp(c.gain);
  EXPECT_EQ(log.lines, c.events);
  EXPECT_EQ(stats.Level, c.new_level);
  // One for a level gained and zero otherwise, so the reward terms below vanish when the level
  // stays.
  const std::int32_t levels = c.new_level - c.level;
  EXPECT_EQ(stats.Money, 100 + levels * 300 * c.new_level);
  EXPECT_EQ(stats.Crystals, 10 + levels * c.new_level);
  // A raise resets experience to zero instead of carrying the rest over, which is also why 10000
  // points at level 1 give one level only.
  EXPECT_EQ(stats.Exp, levels > 0 ? 0 : c.exp + c.gain);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LevelTest,
    ::testing::Values(
        // The surplus 30 is lost; onExpUp comes from the check and again from AddExp.
        LevelCase{"Level3With280Plus50",
                  3,
                  280,
                  50,
                  4,
                  {"money 1300", "crystal 14", "level 4", "exp 0", "exp 0"}},
        LevelCase{"TenThousandAtLevel1",
                  1,
                  0,
                  10000,
                  2,
                  {"money 700", "crystal 12", "level 2", "exp 0", "exp 0"}},
        LevelCase{"JustBelowTheThreshold", 2, 150, 49, 2, {"exp 199"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The threshold at level 0 is 0, so no experience at all is enough to reach level 1. The log
// exists before Start to catch the first frame. Only one "exp 0" appears, since the check runs by
// itself here and not through AddExp.
TEST_F(PlayerStatsTest, FirstFrameAtLevelZeroRaisesTheLevelAndAsksForANotice) {
  StatsLog log;
  PlayerStats& stats = Start(0, 0, 0, 0);
  EXPECT_EQ(PlayerStats::ps, &stats);
  EXPECT_EQ(stats.Level, 1);
  EXPECT_EQ(stats.Money, 300);
  EXPECT_EQ(stats.Crystals, 1);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"money 300", "crystal 1", "level 1", "exp 0"}));
  EXPECT_TRUE(notices.Shown(0));
  EXPECT_EQ(notices.Text(0).text, "Новый 1 уровень!");
  EXPECT_EQ(notices.Text(0).color, engine::Color::Green());
}

TEST_F(PlayerStatsTest, DestroyedStatsAreNeitherReachedNorLeftAsTheSingleInstance) {
  PlayerStats& stats = Start(1, 0, 100, 0);
  scene.Destroy(stats.object());
  // The destruction is complete once this frame has run; only then is the single instance looked
  // at.
  scene.RunFrame(kFrame);
  EXPECT_EQ(PlayerStats::ps, nullptr);
  EventRecorder placed(EventsManager::onSuccesBuy);
  StatsLog log;
  // The purchase and the refund are raised with no stats alive: nobody answers the first, and the
  // second changes no number.
  EventsManager::OnConfirmBuy(false, nullptr, 10, false, false);
  EventsManager::OnCancelBuild(10, false);
  EXPECT_TRUE(placed.Values<0>().empty());
  EXPECT_TRUE(log.lines.empty());
}

// A charge is refused only when it exceeds the balance, and a refusal changes nothing and raises
// no event. A charge of zero succeeds and still announces the balance, hence the second "money 0".
TEST_F(PlayerStatsTest, SpendingTheWholeBalanceWorksOneMoreIsRefused) {
  PlayerStats& stats = Start(1, 0, 500, 7);
  StatsLog log;
  EXPECT_FALSE(stats.SubtractMoney(501));
  EXPECT_FALSE(stats.SubtractCrystals(8));
  EXPECT_FALSE(stats.SubtractExp(1));
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(stats.Money, 500);
  EXPECT_TRUE(stats.SubtractMoney(500));
  EXPECT_TRUE(stats.SubtractCrystals(7));
  EXPECT_TRUE(stats.SubtractMoney(0));
  EXPECT_EQ(stats.Money, 0);
  EXPECT_EQ(stats.Crystals, 0);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"money 0", "crystal 0", "money 0"}));
}

TEST_F(PlayerStatsTest, PurchaseIsAnsweredByOneOfThreeEvents) {
  PlayerStats& stats = Start(1, 0, 100, 5);
  EventRecorder placed(EventsManager::onSuccesBuy);
  EventRecorder to_inventory(EventsManager::onBuildableToInventory);
  EventRecorder refused(EventsManager::onUnsuccesBuy);
  auto original = MakeKindTemplate<Animal>("Cow");
  // Points into the template that original owns, so original has to stay alive while the
  // recorders' pointers are compared.
  Buildable* cow = original->GetComponent<Animal>();

  EventsManager::OnConfirmBuy(false, cow, 60, false, false);
  EXPECT_EQ(stats.Money, 40);
  // The first flag charges crystals instead of money, and the two last flags set send the purchase
  // to the inventory instead of the plot.
  EventsManager::OnConfirmBuy(true, cow, 5, true, true);
  EXPECT_EQ(stats.Crystals, 0);
  // One more than the 40 left, and after it one crystal with none left: both currencies are
  // refused through the same event.
  EventsManager::OnConfirmBuy(false, cow, 41, false, false);
  EventsManager::OnConfirmBuy(true, cow, 1, true, true);
  EXPECT_EQ(placed.Values<0>(), (std::vector<Buildable*>{cow}));
  EXPECT_EQ(to_inventory.Values<0>(), (std::vector<Buildable*>{cow}));
  EXPECT_EQ(refused.Values<0>(), (std::vector<Buildable*>{cow, cow}));
  EXPECT_EQ(stats.Money, 40);

  // A cancelled build gives back the price in the currency named by the flag: 40 + 60 money and 0
  // + 5 crystals.
  EventsManager::OnCancelBuild(60, false);
  EventsManager::OnCancelBuild(5, true);
  EXPECT_EQ(stats.Money, 100);
  EXPECT_EQ(stats.Crystals, 5);
}

TEST_F(PlayerStatsTest, PlantingGrantsExperienceOnlyCollectingPaysBoth) {
  // Level 5 needs 500 experience, so the 40 points earned here cause no level-up that would reset
  // them and add a reward.
  PlayerStats& stats = Start(5, 0, 0, 0);
  BuildableObject carrot_record;
  carrot_record.Exp = 20;
  auto crop_template = MakeKindTemplate<Plant>("Carrot");
  Plant& crop = *scene.Copy(*crop_template, nullptr).GetComponent<Plant>();
  crop.buildableObject = &carrot_record;
  crop.set_Profit(15);

  EventsManager::OnBuilded(&crop);
  EXPECT_EQ(stats.Exp, 20);
  EXPECT_EQ(stats.Money, 0);
  EventsManager::OnCollected(&crop);
  EXPECT_EQ(stats.Exp, 40);
  EXPECT_EQ(stats.Money, 15);

  // Other kinds pay their produce when placed too; crystals when marked so. A record without
  // experience grants none.
  BuildableObject cow_record;
  auto cow_template = MakeKindTemplate<Animal>("Cow");
  Animal& cow = *scene.Copy(*cow_template, nullptr).GetComponent<Animal>();
  cow.buildableObject = &cow_record;
  cow.set_Profit(3);
  cow.set_CrystallProfit(true);
  StatsLog log;
  // Placing pays 3 crystals and each of the two collects 3 more, so the log climbs by threes.
  EventsManager::OnBuilded(&cow);
  cow.Collect();
  cow.Collect();
  EXPECT_EQ(stats.Crystals, 9);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"crystal 3", "crystal 6", "crystal 9"}));
}

// Money, crystals, experience and the threshold are each pushed past the limit in turn. A sum that
// wrapped would turn negative and would then fail the balance and level checks.
TEST_F(PlayerStatsTest, NumbersStopAtTheLargest32BitValueInsteadOfWrapping) {
  constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
  PlayerStats& stats = Start(1, 0, kMax - 5, kMax - 1);
  StatsLog log;
  stats.AddMoney(10);
  stats.RevertPrice(kMax, true);
  EXPECT_EQ(stats.Money, kMax);
  EXPECT_EQ(stats.Crystals, kMax);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"money 2147483647", "crystal 2147483647"}));

  // A level-up reward on a full purse.
  stats.AddExp(100);
  EXPECT_EQ(stats.Level, 2);
  EXPECT_EQ(stats.Money, kMax);
  EXPECT_EQ(stats.Crystals, kMax);

  // Far up the levels the threshold itself stops there, and so does the experience.
  stats.Load(0, 0, kMax - 5, 30'000'000);
  EXPECT_EQ(stats.ToNextLevel(), kMax);
  stats.AddExp(1);
  EXPECT_EQ(stats.Level, 30'000'000);
  EXPECT_EQ(stats.Exp, kMax - 4);
  // Experience stops at the limit, which equals the clamped threshold, so the level can still
  // rise. A wrapped sum would be -6 and never reach it.
  stats.AddExp(kMax);
  EXPECT_EQ(stats.Level, 30'000'001);
  EXPECT_EQ(stats.Money, kMax);  // 300 × 30 000 001 does not fit
  EXPECT_EQ(stats.Crystals, 30'000'001);
  EXPECT_EQ(stats.Exp, 0);
  EXPECT_EQ(notices.Text(0).text, "Новый 30000001 уровень!");
}

// The saved 450 already exceeds the 400 that level 4 needs, yet loading keeps the level. The next
// single point triggers the check, and 451 raises it to 5.
TEST_F(PlayerStatsTest, LoadAnnouncesTheSavedNumbersWithoutALevelCheck) {
  PlayerStats& stats = Start(1, 0, 0, 0);
  StatsLog log;
  stats.Load(1500, 12, 450, 4);
  EXPECT_EQ(log.lines, (std::vector<std::string>{"money 1500", "crystal 12", "level 4", "exp 450",
                                                 "checkSaleObjects"}));
  EXPECT_EQ(stats.Level, 4);
  EXPECT_EQ(stats.Exp, 450);
  stats.AddExp(1);
  EXPECT_EQ(stats.Level, 5);
}

}  // namespace
}  // namespace farm
