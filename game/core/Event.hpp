// One event of the bus: an immutable list of handlers, replaced as a whole by every
// subscription (compare-and-swap with retry), so a raise walks a complete list that nobody
// changes under it.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "game/core/AtomicSharedPtr.hpp"
#include "game/core/EventHandler.hpp"

namespace farm {

class EventsManager;
class PlayerStats;

template <class Handler>
class Event;

template <class Tag, class... Args>
class Event<EventHandler<Tag, Args...>> {
 public:
  using Handler = EventHandler<Tag, Args...>;

  // The list starts empty, or holding one handler that does nothing and that no other part can
  // name, so none can remove it.
  enum class Start { Empty, WithEmptyHandler };

  constexpr explicit Event(Start start = Start::Empty) : start_(start) {}
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  // Appends the handler to the list.
  void Subscribe(Handler handler) {
    Update([&](List& list) { list.push_back(handler); });
  }
  template <class C>
  void Subscribe(C* receiver, void (C::*operation)(Args...)) {
    Subscribe(Handler(receiver, operation));
  }

  // Removes the most recently added handler equal to `handler`; nothing when there is none.
  void Unsubscribe(const Handler& handler) {
    Update([&](List& list) {
      for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (*it == handler) {
          list.erase(std::next(it).base());
          return;
        }
      }
    });
  }
  template <class C>
  void Unsubscribe(C* receiver, void (C::*operation)(Args...)) {
    Unsubscribe(Handler(receiver, operation));
  }

  // Handlers in the list now, the empty default one included.
  std::size_t HandlerCount() const { return Current()->size(); }

 private:
  friend class EventsManager;
  // The events outside the bus: PlayerStats raises its own checkSaleObjects, the placement
  // controller its onMoveStarted.
  friend class PlayerStats;
  friend class BuildingManager;
  using List = std::vector<Handler>;

  // Calls every handler of the list as it is at the start of the raise, oldest first. A handler
  // that throws ends the raise; the exception goes to the raiser.
  void Raise(Args... args) const {
    const std::shared_ptr<const List> list = Current();
    for (const Handler& handler : *list) handler(args...);
  }

  // Back to the list the process started with.
  void Reset() { lists_.store(nullptr); }

  template <class Change>
  void Update(Change change) {
    std::shared_ptr<const List> current = lists_.load();
    while (true) {
      auto next = std::make_shared<List>(current ? *current : *Initial());
      change(*next);
      std::shared_ptr<const List> installed = std::move(next);
      if (lists_.compare_exchange_weak(current, installed)) return;
    }
  }

  // No list stored yet means the starting list; so the bus needs no set-up before first use.
  std::shared_ptr<const List> Current() const {
    std::shared_ptr<const List> list = lists_.load();
    return list ? list : Initial();
  }
  std::shared_ptr<const List> Initial() const {
    static const auto empty = std::make_shared<const List>();
    static const auto with_default = std::make_shared<const List>(List{Handler(&DoNothing)});
    return start_ == Start::Empty ? empty : with_default;
  }
  static void DoNothing(Args...) {}

  Start start_;
  AtomicSharedPtr<const List> lists_;
};

}  // namespace farm
