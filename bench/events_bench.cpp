// Cost of one raise of an event of the bus with 1, 10 and 100 handlers.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/EventsManager.hpp"

namespace {

// Times the event bus raising to subscribed handlers, raising with none added, and changing its
// handler list. The bus is static state shared by the three benchmarks, so each resets it before
// its timed loop.
struct Counter {
  std::int64_t total = 0;
  void OnExp(std::int32_t exp) { total += exp; }
};

void BM_RaiseEvent(benchmark::State& state) {
  farm::EventsManager::ResetForTests();
  // Sized once before subscribing: the bus is given each element's address, which growing the
  // vector would invalidate.
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  for (Counter& c : counters) farm::EventsManager::onExpUp.Subscribe(&c, &Counter::OnExp);
  for (auto _ : state) {
    farm::EventsManager::OnExpUp(1);
  }
  benchmark::DoNotOptimize(counters.front().total);
  // Counts handler calls, not raises: 1,000 iterations with 100 handlers make 100,000 items.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  farm::EventsManager::ResetForTests();
}
BENCHMARK(BM_RaiseEvent)->Arg(1)->Arg(10)->Arg(100);

void BM_RaiseWithoutSubscribers(benchmark::State& state) {
  farm::EventsManager::ResetForTests();
  for (auto _ : state) farm::EventsManager::OnCloseShop();
}
BENCHMARK(BM_RaiseWithoutSubscribers);

void BM_SubscribeUnsubscribe(benchmark::State& state) {
  // With a list of `range` handlers already there: each change copies the list.
  farm::EventsManager::ResetForTests();
  std::vector<Counter> counters(static_cast<std::size_t>(state.range(0)));
  for (Counter& c : counters) farm::EventsManager::onExpUp.Subscribe(&c, &Counter::OnExp);
  Counter extra;
  for (auto _ : state) {
    // Paired with the unsubscribe below, so every iteration starts from the same list length and
    // times two changes.
    farm::EventsManager::onExpUp.Subscribe(&extra, &Counter::OnExp);
    farm::EventsManager::onExpUp.Unsubscribe(&extra, &Counter::OnExp);
  }
  farm::EventsManager::ResetForTests();
}
BENCHMARK(BM_SubscribeUnsubscribe)->Arg(10)->Arg(100);

}  // namespace
