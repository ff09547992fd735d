// Flying rewards: what a collect, a placement and a level-up pay flies from where it was earned
// to its HUD counter, in order, and the counter ticks up only as each lands; an item flies to
// the inventory button; nothing flies for a saved game being rebuilt; idle, nothing ticks; with
// animations skipped, everything lands at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/AnimationSwitch.hpp"
#include "engine/ui/FadeGroup.hpp"
#include "game/core/EventsManager.hpp"
#include "game/farm/Animal.hpp"
#include "game/farm/Building.hpp"
#include "game/farm/Plant.hpp"
#include "game/progression/RewardFeedback.hpp"
#include "tests/game/support/FarmSceneFixture.hpp"
#include "tests/game/support/HudScene.hpp"

namespace farm {
namespace {

using Kind = RewardFlight::Kind;
using engine::testing::AddElement;

// The part of a flight that the tests compare: its starting point and icon are left out, so whole
// lists can be checked with one equality.
struct Sent {
  Kind kind;
  std::int32_t amount;
  friend bool operator==(const Sent&, const Sent&) = default;
};
void PrintTo(const Sent& s, std::ostream* os) {
  *os << KindName(s.kind) << " " << s.amount;
}

// Puts the feedback component on its own canvas beside a HUD whose stats start at level 1 with 100
// money and 5 crystals. Objects from Make pay when collected or when a test raises OnBuilded. The
// stats change at once, the feedback queues flights, and frames carry them to the HUD counters. A
// test therefore compares three things: what the stats hold, what is on its way and what the HUD
// shows.
class RewardFeedbackTest : public FarmSceneFixture {
 protected:
  void SetUp() override {
    FarmSceneFixture::SetUp();
    // The HUD comes first because the flights' targets below are its own widgets.
    hud = std::make_unique<HudScene>(scene, HudScene::Numbers{1, 0, 100, 5});
    flight_template = MakeTemplate("RewardFlight");
    flight_template->AddComponent<engine::RectTransform>().sizeDelta = {120, 56};
    flight_template->CreateChild("Icon").AddComponent<engine::RectTransform>();
    flight_template->Find("Icon")->AddComponent<engine::Image>();
    flight_template->CreateChild("Amount").AddComponent<engine::RectTransform>();
    flight_template->Find("Amount")->AddComponent<engine::Text>();

    engine::SceneObject& canvas = scene.CreateObject("FeedbackCanvas");
    canvas.AddComponent<engine::Canvas>().sortingOrder = 55;
    feedback = &canvas.AddComponent<RewardFeedback>();
    feedback->flightTemplate = engine::Ref<engine::SceneObject>(*flight_template);
    feedback->MoneyTarget = engine::Ref<engine::RectTransform>(*hud->money_icon);
    feedback->CrystalsTarget = engine::Ref<engine::RectTransform>(*hud->crystals_icon);
    feedback->ExpTarget = engine::Ref<engine::RectTransform>(*hud->star);
    feedback->ItemTarget = engine::Ref<engine::RectTransform>(*hud->inventory_button);
    // Runs after the template and all four targets are set, so the component's first frame finds
    // them.
    scene.RunFrame(kFrame);
  }

  // The game has loaded: payments from here on are the player's.
  void Loaded() { EventsManager::GameLoaded(); }

  template <class Kind_>
  Kind_& Make(const char* name, engine::Vec3 at, std::int32_t profit, std::int32_t exp) {
    // Templates and records are kept in the fixture because the copy in the scene points to its
    // record. Holding them by unique_ptr keeps their addresses fixed when the vectors grow, as
    // when one test makes 40 mills.
    templates_.push_back(MakeKindTemplate<Kind_>(name));
    auto& record = records_.emplace_back(std::make_unique<BuildableObject>());
    record->Exp = exp;
    auto& made = *scene.Copy(*templates_.back(), nullptr, at).template GetComponent<Kind_>();
    made.buildableObject = record.get();
    made.set_Profit(profit);
    return made;
  }

  // What is on its way now, waiting or in the air, in order.
  std::vector<Sent> OnItsWay() const {
    // Flights in the air left before the waiting ones, so listing them first gives the order of
    // payment.
    std::vector<Sent> out;
    for (const auto& f : feedback->queue().inAir()) out.push_back({f.flight.kind, f.flight.amount});
    for (const auto& f : feedback->queue().waiting()) out.push_back({f.kind, f.amount});
    return out;
  }
  // The cap of 400 frames of 50 ms, 20 seconds of game time, turns a queue that never drains into
  // a failure instead of a hang. The extra frame lets the component notice that it is idle. The
  // assertion leaves only this helper, so the calling test goes on.
  void RunUntilIdle() {
    for (int i = 0; i < 400 && !feedback->queue().Idle(); ++i) scene.RunFrame(kFrame);
    ASSERT_TRUE(feedback->queue().Idle());
    scene.RunFrame(kFrame);
  }
  // The flight widgets showing now.
  std::vector<engine::SceneObject*> Widgets() const {
    // Children that are not active are passed over, so the result counts only flights on the
    // screen.
    std::vector<engine::SceneObject*> shown;
    for (const auto& child : feedback->object().children()) {
      if (child->activeInHierarchy()) shown.push_back(child.get());
    }
    return shown;
  }
  engine::Vec2 ScreenOf(engine::Vec3 world) const {
    return engine::Camera::Main(scene)->WorldToScreen(world).xy();
  }

  std::unique_ptr<HudScene> hud;
  std::unique_ptr<engine::SceneObject> flight_template;
  // Owned by its canvas object in the scene, like any component; the fixture only borrows it.
  RewardFeedback* feedback = nullptr;
  std::vector<std::unique_ptr<engine::SceneObject>> templates_;
  std::vector<std::unique_ptr<BuildableObject>> records_;
};

TEST_F(RewardFeedbackTest, ACollectFliesItsPayFromTheObjectAndTheCountersTickUpAsItLands) {
  Loaded();
  Item egg;
  Animal& hen = Make<Animal>("Chicken", {2, 1, 0}, 25, 3);
  hen.set_ItemProfit(&egg);
  hen.Collect();
  // The stats are paid inside Collect, before any frame runs; only the HUD lags behind.
  EXPECT_EQ(hud->stats->Money, 125);
  EXPECT_EQ(OnItsWay(), (std::vector<Sent>{{Kind::Money, 25}, {Kind::Exp, 3}, {Kind::Item, 1}}));
  // The stats have paid; the HUD shows it only as the rewards land.
  EXPECT_EQ(hud->Money(), "100");
  EXPECT_EQ(hud->Exp(), "0/100");
  EXPECT_TRUE(feedback->enabled());

  scene.RunFrame(kFrame);
  const std::vector<engine::SceneObject*> shown = Widgets();
  ASSERT_EQ(shown.size(), 1u) << "the next leave a stagger later";
  // The flight starts 0.6 units above the hen's position. One frame of rising has already passed,
  // so the height gets a wide tolerance while the horizontal place must match within a pixel.
  const engine::Vec2 from = ScreenOf(hen.transform().position() + engine::Vec3{0, 0.6f, 0});
  EXPECT_NEAR(shown[0]->transform().position().x, from.x, 1.0);
  EXPECT_NEAR(shown[0]->transform().position().y, from.y, 20.0) << "just above the hen";

  // Frame by frame the money shown only grows, to what the stats hold.
  std::vector<std::string> money_seen;
  for (int i = 0; i < 400 && !feedback->queue().Idle(); ++i) {
    scene.RunFrame(kFrame);
    // Only changes are noted, so a dip or a value in between would add a line. The 25 coins travel
    // as one flight and give a single step from 100 to 125.
    if (money_seen.empty() || money_seen.back() != hud->Money()) money_seen.push_back(hud->Money());
  }
  EXPECT_EQ(money_seen, (std::vector<std::string>{"100", "125"}));
  EXPECT_EQ(hud->Exp(), "3/100");
  // Landed flights keep the order of payment, so the third is the item.
  ASSERT_EQ(feedback->landed().size(), 3u);
  EXPECT_EQ(feedback->landed()[2].icon, nullptr) << "the egg record has no picture here";
  scene.RunFrame(kFrame);
  EXPECT_FALSE(feedback->enabled()) << "idle, it gets no frame ticks";
  EXPECT_TRUE(Widgets().empty());
}

TEST_F(RewardFeedbackTest, EachKindFliesToItsOwnCounter) {
  Loaded();
  const struct {
    Kind kind;
    const engine::RectTransform* target;
  } cases[] = {{Kind::Money, hud->money_icon},
               {Kind::Crystals, hud->crystals_icon},
               {Kind::Exp, hud->star},
               {Kind::Item, hud->inventory_button}};
  for (const auto& c : cases) {
    SCOPED_TRACE(KindName(c.kind));
    // One flight at a time, from the same point, with the queue drained before the next, so the
    // widget seen can only belong to this kind.
    feedback->Send({c.kind, 7, nullptr, {640, 400}});
    engine::Vec3 last{};
    while (!feedback->queue().Idle()) {
      const std::vector<engine::SceneObject*> shown = Widgets();
      // Read before the frame runs, so when the queue empties this still holds the last place seen
      // in the air.
      if (!shown.empty()) last = shown.front()->transform().position();
      scene.RunFrame(kFrame);
    }
    // Its last frame in the air is nearer its own counter than any other.
    const auto distance = [&](const engine::RectTransform* target) {
      const engine::Vec2 goal = HudScene::Centre(*target);
      return std::hypot(last.x - goal.x, last.y - goal.y);
    };
    // Comparing with the other counters needs no exact landing point, which depends on where the
    // last frame falls.
    for (const auto& other : cases) {
      if (other.target != c.target) {
        EXPECT_LT(distance(c.target), distance(other.target));
      }
    }
  }
}

TEST_F(RewardFeedbackTest, APlacementPaysExperienceAndItsProfitUnlessItIsACrop) {
  Loaded();
  // The crop has a profit of 15, yet placing it sends only its experience; the profit is paid on
  // collecting.
  Plant& crop = Make<Plant>("Wheat", {0, 0, 0}, 15, 2);
  EventsManager::OnBuilded(&crop);
  EXPECT_EQ(OnItsWay(), (std::vector<Sent>{{Kind::Exp, 2}}));
  RunUntilIdle();

  Building& mill = Make<Building>("Mill", {1, 0, 0}, 30, 5);
  EventsManager::OnBuilded(&mill);
  // A record with no experience sends no empty flight, so the cow adds its crystals alone.
  Animal& cow = Make<Animal>("Cow", {2, 0, 0}, 3, 0);
  cow.set_CrystallProfit(true);
  EventsManager::OnBuilded(&cow);
  EXPECT_EQ(OnItsWay(),
            (std::vector<Sent>{{Kind::Money, 30}, {Kind::Exp, 5}, {Kind::Crystals, 3}}));
  RunUntilIdle();
  // Once the queue is idle the HUD must agree with the stats. Experience is 2 + 5 = 7 in all, so
  // the level stays at 1 and the threshold at 100.
  EXPECT_EQ(hud->Money(), std::to_string(hud->stats->Money));
  EXPECT_EQ(hud->Crystals(), std::to_string(hud->stats->Crystals));
  EXPECT_EQ(hud->Exp(), std::to_string(hud->stats->Exp) + "/100");
}

// Loaded is left out on purpose: before the game has loaded, a placement and a collect both pay,
// and the HUD shows the new balance without waiting for a flight.
TEST_F(RewardFeedbackTest, ASavedGameBeingRebuiltFliesNothing) {
  Building& mill = Make<Building>("Mill", {1, 0, 0}, 30, 5);
  EventsManager::OnBuilded(&mill);
  mill.Collect();
  EXPECT_TRUE(feedback->queue().Idle());
  EXPECT_FALSE(feedback->enabled());
  EXPECT_EQ(hud->Money(), std::to_string(hud->stats->Money)) << "the HUD shows what it is told";
}

TEST_F(RewardFeedbackTest, ALevelUpFliesItsRewardFromTheMiddleOfTheScreen) {
  Loaded();
  // Set directly, 10 short of the next level, so the mill's 20 experience is enough for level 2.
  hud->stats->Exp = 90;
  Building& mill = Make<Building>("Mill", {3, 2, 0}, 10, 20);
  mill.Collect();
  ASSERT_EQ(hud->stats->Level, 2);
  const std::vector<Sent> sent = OnItsWay();
  // However the handlers are ordered, the level's 600 and 2 fly beside the mill's 10 and 20.
  EXPECT_EQ(sent.size(), 4u);
  // Searched for rather than compared by position, since the order in which the level's reward and
  // the mill's pay are queued is left open.
  EXPECT_NE(std::find(sent.begin(), sent.end(), Sent{Kind::Money, 600}), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), Sent{Kind::Crystals, 2}), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), Sent{Kind::Money, 10}), sent.end());
  // The level's reward rises from the middle of the screen, side by side.
  for (const auto& f : feedback->queue().waiting()) {
    // Picks out the level's two flights: the mill pays 10 money and no crystals, so neither
    // condition can match its own pay.
    if (f.amount == 600 || f.kind == Kind::Crystals) {
      EXPECT_EQ(f.from.y, 360);
      EXPECT_LE(std::abs(f.from.x - 640), feedback->burstSpacing);
    }
  }
  EXPECT_EQ(hud->Money(), "100");
  RunUntilIdle();
  // 100 + 10 from the mill + 600 from the level. The 10 points above the threshold are lost, so
  // experience reads 0 of the 200 that level 2 needs.
  EXPECT_EQ(hud->Money(), "710");
  EXPECT_EQ(hud->Crystals(), "7");
  EXPECT_EQ(hud->Exp(), "0/200");
}

TEST_F(RewardFeedbackTest, ManyPaymentsInOneFrameAllLandAndTheCounterOnlyGrows) {
  Loaded();
  std::vector<Building*> mills;
  // The amounts run from 1 to 40, so each flight can be told from the others, and without
  // experience no level-up adds money to the sum.
  for (int i = 0; i < 40; ++i) mills.push_back(&Make<Building>("Mill", {0, 0, 0}, i + 1, 0));
  // No frame runs between the collects, so all 40 payments are queued before the first flight
  // leaves.
  for (Building* mill : mills) mill->Collect();
  // 1 + 2 + ... + 40 = 820, which makes 920 with the starting 100.
  ASSERT_EQ(hud->stats->Money, 100 + 40 * 41 / 2);
  int last = 100;
  for (int i = 0; i < 2000 && !feedback->queue().Idle(); ++i) {
    scene.RunFrame(kFrame);
    const int shown = std::stoi(hud->Money());
    EXPECT_GE(shown, last);
    last = shown;
  }
  EXPECT_EQ(last, hud->stats->Money) << "every coin arrived";
  // The list of landed flights is bounded and keeps the latest, so its size is the limit and not
  // 40, and its back is the last flight to land.
  EXPECT_EQ(feedback->landed().size(), RewardFeedback::kLandedKept);
  EXPECT_EQ(feedback->landed().back().amount, 40) << "the last paid lands last";
}

TEST_F(RewardFeedbackTest, APrizeFliesFromItsTaskRowAndABuyFromTheMiddle) {
  Loaded();
  // The row's lower left corner is at (900, 300) and it measures 300 x 80, so its centre is (1050,
  // 340), where the prize must start.
  engine::RectTransform& row =
      AddElement(*hud->canvas, "TaskRow", {0, 0}, {0, 0}, {0, 0}, {900, 300}, {300, 80});
  Item flour;
  EventsManager::GetItem(&row, &flour);
  Building& mill = Make<Building>("Mill", {0, 0, 0}, 0, 0);
  // A purchase sent to the inventory has no place on the plot or in a row, so it starts from the
  // middle of the screen, (640, 360).
  EventsManager::OnToInventory(&mill, nullptr);
  // No frame has run since the two events, so both flights are still waiting, in the order they
  // were raised.
  const auto& waiting = feedback->queue().waiting();
  ASSERT_EQ(waiting.size(), 2u);
  EXPECT_EQ(waiting[0].kind, Kind::Item);
  EXPECT_EQ(waiting[0].from, (engine::Vec2{1050, 340}));
  EXPECT_EQ(waiting[1].from, (engine::Vec2{640, 360}));
}

TEST_F(RewardFeedbackTest, WithAnimationsSkippedEverythingLandsAtOnce) {
  // The switch is in place before anything is paid, and the checks after Collect run without a
  // frame: the flights have to land within the payment itself.
  scene.AddService(std::make_unique<engine::AnimationSwitch>(engine::AnimationSwitch{true}));
  Loaded();
  Building& mill = Make<Building>("Mill", {0, 0, 0}, 40, 6);
  mill.Collect();
  EXPECT_TRUE(feedback->queue().Idle());
  EXPECT_FALSE(feedback->enabled());
  EXPECT_EQ(hud->Money(), "140");
  EXPECT_EQ(hud->Exp(), "6/100");
  // The money and the experience are still recorded as landed, although neither was ever in the
  // air.
  EXPECT_EQ(feedback->landed().size(), 2u);
  scene.RunFrame(kFrame);
  EXPECT_TRUE(Widgets().empty());
}

}  // namespace
}  // namespace farm
