// The event bus: starting lists, subscription order, unsubscription of the latest copy,
// changes during a raise, failing handlers, and unsubscription of destroyed components.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/scene/Scene.hpp"
#include "game/core/EventSubscriptions.hpp"
#include "game/core/EventsManager.hpp"
#include "tests/game/support/EventRecorder.hpp"

namespace farm {
namespace {

using ::testing::ElementsAre;

class EventsManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { EventsManager::ResetForTests(); }
  void TearDown() override { EventsManager::ResetForTests(); }
};

// Writes what it was called with into a shared log.
struct Listener {
  std::string tag;
  std::vector<std::string>* log;
  void OnLevel(std::int32_t lvl) { log->push_back(tag + std::to_string(lvl)); }
  void OnOther(std::int32_t lvl) { log->push_back(tag + "-other" + std::to_string(lvl)); }
};

std::vector<std::string> g_free_log;
void FreeOnLevel(std::int32_t lvl) {
  g_free_log.push_back("free" + std::to_string(lvl));
}
void DoNothingWindow(Window*) {}

TEST_F(EventsManagerTest, EventsWithoutSubscribersDoNothing) {
  // Nobody subscribes to these in the game; the five with a default handler run only that one.
  EXPECT_NO_THROW({
    EventsManager::OnCloseShop();
    EventsManager::OnItemGetting(nullptr);
    EventsManager::OnCellSelected(nullptr);
    EventsManager::GetItem(nullptr, nullptr);
    EventsManager::DeleteBuildable(nullptr);
    EventsManager::OpenWindow(nullptr);
    EventsManager::CloseWindow(nullptr);
    EventsManager::OnUseItem(nullptr, nullptr);
    EventsManager::GameLoaded();
  });
  EXPECT_EQ(EventsManager::onCloseShop.HandlerCount(), 0u);
  EXPECT_EQ(EventsManager::GetItemHandler.HandlerCount(), 0u);
}

TEST_F(EventsManagerTest, FiveEventsStartWithAnEmptyHandlerThatStays) {
  EXPECT_EQ(EventsManager::DeleteBuildableHandler.HandlerCount(), 1u);
  EXPECT_EQ(EventsManager::OpenWindowHandler.HandlerCount(), 1u);
  EXPECT_EQ(EventsManager::CloseWindowHandler.HandlerCount(), 1u);
  EXPECT_EQ(EventsManager::UseItemHandler.HandlerCount(), 1u);
  EXPECT_EQ(EventsManager::GameLoadedHandler.HandlerCount(), 1u);

  // A do-nothing handler of another part is not the default one.
  EventsManager::OpenWindowHandler.Unsubscribe(&DoNothingWindow);
  EXPECT_EQ(EventsManager::OpenWindowHandler.HandlerCount(), 1u);

  // Subscribing and unsubscribing leaves the default in front of the others.
  EventRecorder opened(EventsManager::OpenWindowHandler);
  EXPECT_EQ(EventsManager::OpenWindowHandler.HandlerCount(), 2u);
  EventsManager::OpenWindow(nullptr);
  EXPECT_EQ(opened.count(), 1u);

  EventsManager::ResetForTests();
  EXPECT_EQ(EventsManager::OpenWindowHandler.HandlerCount(), 1u);
  EventsManager::OpenWindow(nullptr);
  EXPECT_EQ(opened.count(), 1u) << "reset drops every subscription";
}

TEST_F(EventsManagerTest, HandlersRunInSubscriptionOrderWithThePayload) {
  std::vector<std::string> log;
  Listener a{"a", &log};
  Listener b{"b", &log};
  g_free_log.clear();
  EventsManager::onLevelUp.Subscribe(&b, &Listener::OnLevel);
  EventsManager::onLevelUp.Subscribe(&FreeOnLevel);
  EventsManager::onLevelUp.Subscribe(&a, &Listener::OnLevel);
  EventsManager::OnLevelUp(7);
  EXPECT_THAT(log, ElementsAre("b7", "a7"));
  EXPECT_THAT(g_free_log, ElementsAre("free7"));

  // Several payload values arrive in their order.
  EventRecorder confirm(EventsManager::onConfirmBuy);
  EventsManager::OnConfirmBuy(true, nullptr, 150, false, true);
  EventsManager::OnConfirmBuy(false, nullptr, -3, true, false);
  EXPECT_EQ(confirm.calls(),
            (std::vector<std::tuple<bool, Buildable*, std::int32_t, bool, bool>>{
                {true, nullptr, 150, false, true}, {false, nullptr, -3, true, false}}));
}

TEST_F(EventsManagerTest, SameHandlerTwiceRunsTwiceAndUnsubscribingRemovesTheLaterCopy) {
  std::vector<std::string> log;
  Listener a{"a", &log};
  Listener b{"b", &log};
  EventsManager::onMoneyChange.Subscribe(&a, &Listener::OnLevel);
  EventsManager::onMoneyChange.Subscribe(&b, &Listener::OnLevel);
  EventsManager::onMoneyChange.Subscribe(&a, &Listener::OnLevel);
  EventsManager::OnMoneyChange(1);
  EXPECT_THAT(log, ElementsAre("a1", "b1", "a1"));

  log.clear();
  EventsManager::onMoneyChange.Unsubscribe(&a, &Listener::OnLevel);
  EventsManager::OnMoneyChange(2);
  EXPECT_THAT(log, ElementsAre("a2", "b2")) << "the later copy of a goes, the earlier stays";

  // Not equal: same receiver with another operation, another receiver with the same one.
  log.clear();
  Listener c{"c", &log};
  EventsManager::onMoneyChange.Unsubscribe(&a, &Listener::OnOther);
  EventsManager::onMoneyChange.Unsubscribe(&c, &Listener::OnLevel);
  EventsManager::onMoneyChange.Unsubscribe(&FreeOnLevel);
  EventsManager::OnMoneyChange(3);
  EXPECT_THAT(log, ElementsAre("a3", "b3"));
}

TEST_F(EventsManagerTest, ChangesDuringARaiseTakeEffectFromTheNextRaise) {
  std::vector<std::string> log;
  Listener late{"late", &log};
  Listener victim{"victim", &log};
  bool subscribed = false;
  auto adder = ExpUp::Callable(nullptr, [&](std::int32_t exp) {
    log.push_back("adder" + std::to_string(exp));
    if (!subscribed) {
      subscribed = true;
      EventsManager::onExpUp.Subscribe(&late, &Listener::OnLevel);
      EventsManager::onExpUp.Unsubscribe(&victim, &Listener::OnLevel);
    }
  });
  EventsManager::onExpUp.Subscribe(adder);
  EventsManager::onExpUp.Subscribe(&victim, &Listener::OnLevel);

  EventsManager::OnExpUp(1);
  EXPECT_THAT(log, ElementsAre("adder1", "victim1"));
  log.clear();
  EventsManager::OnExpUp(2);
  EXPECT_THAT(log, ElementsAre("adder2", "late2"));
}

TEST_F(EventsManagerTest, AThrowingHandlerEndsTheRaiseAndTheFailureReachesTheRaiser) {
  std::vector<std::string> log;
  Listener before{"before", &log};
  Listener after{"after", &log};
  EventsManager::onCrystalChange.Subscribe(&before, &Listener::OnLevel);
  EventsManager::onCrystalChange.Subscribe(CrystalChange::Callable(
      nullptr, [](std::int32_t) { throw std::runtime_error("handler failed"); }));
  EventsManager::onCrystalChange.Subscribe(&after, &Listener::OnLevel);

  EXPECT_THROW(EventsManager::OnCrystalChange(5), std::runtime_error);
  EXPECT_THAT(log, ElementsAre("before5"));
  EXPECT_THROW(EventsManager::OnCrystalChange(6), std::runtime_error);
  EXPECT_THAT(log, ElementsAre("before5", "before6")) << "the list is unchanged by a failure";
}

TEST_F(EventsManagerTest, TwoRaisesByOneOperationAreSeenInOrder) {
  EventRecorder exp(EventsManager::onExpUp);
  EventRecorder level(EventsManager::onLevelUp);
  // What a level-up inside one experience gain does: experience, level, experience again.
  auto add_exp = [] {
    EventsManager::OnExpUp(120);
    EventsManager::OnLevelUp(2);
    EventsManager::OnExpUp(20);
  };
  add_exp();
  EXPECT_THAT(exp.Values<0>(), ElementsAre(120, 20));
  EXPECT_THAT(level.Values<0>(), ElementsAre(2));
}

TEST_F(EventsManagerTest, ConcurrentSubscriptionsAreNotLost) {
  // Every subscription swaps the whole list; a lost swap would drop a handler.
  constexpr int kThreads = 6;
  constexpr int kEach = 200;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([] {
      for (int i = 0; i < kEach; ++i) {
        EventsManager::onSaveGame.Subscribe(SaveGame::Callable(nullptr, [] {}));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(EventsManager::onSaveGame.HandlerCount(), static_cast<std::size_t>(kThreads * kEach));
}

// A component that listens to the bus for as long as it exists.
class MoneyWatcher : public engine::ComponentOf<MoneyWatcher> {
 public:
  static constexpr const char* kTypeName = "MoneyWatcher";
  template <class V>
  void Fields(V&) {}
  void OnCreate() override { events_.Add(EventsManager::onMoneyChange, this, &MoneyWatcher::Seen); }
  void Seen(std::int32_t money) { seen.push_back(money); }
  std::vector<std::int32_t> seen;

 private:
  EventSubscriptions events_;
};

TEST_F(EventsManagerTest, ADestroyedComponentIsNoLongerReached) {
  engine::Scene scene;
  auto& object = scene.CreateObject("watcher");
  auto& watcher = object.AddComponent<MoneyWatcher>();
  EventsManager::OnMoneyChange(10);
  EXPECT_THAT(watcher.seen, ElementsAre(10));

  // A copy (a template copy, say) makes its own subscription, not one of the original's.
  auto& copy = scene.Copy(object);
  EXPECT_EQ(EventsManager::onMoneyChange.HandlerCount(), 2u);

  scene.Destroy(object);
  scene.RunFrame(0.1f);
  EXPECT_EQ(EventsManager::onMoneyChange.HandlerCount(), 1u);
  EventsManager::OnMoneyChange(20);  // under ASan a call into the freed watcher would fail here
  // The copy started with the original's values (10) and heard the second raise itself.
  EXPECT_THAT(copy.GetComponent<MoneyWatcher>()->seen, ElementsAre(10, 20));
}

TEST_F(EventsManagerTest, SubscriptionsCanBeDroppedEarly) {
  std::vector<std::string> log;
  Listener a{"a", &log};
  {
    EventSubscriptions subscriptions;
    subscriptions.Add(EventsManager::onLevelUp, &a, &Listener::OnLevel);
    subscriptions.Add(EventsManager::onLevelUp, &a, &Listener::OnOther);
    subscriptions.Remove(EventsManager::onLevelUp, &a, &Listener::OnLevel);
    EventsManager::OnLevelUp(1);
    EXPECT_THAT(log, ElementsAre("a-other1"));
  }
  EventsManager::OnLevelUp(2);
  EXPECT_THAT(log, ElementsAre("a-other1"));
}

}  // namespace
}  // namespace farm
