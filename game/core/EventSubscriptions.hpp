// The subscriptions of one component: a member that unsubscribes every handler it made when
// the component goes, so no raise reaches a destroyed component.
//
//   class SaveManager : public engine::ComponentOf<SaveManager> {
//     farm::EventSubscriptions events_;
//     void OnFirstFrame() override { events_.Add(EventsManager::onBuilded, this,
//     &SaveManager::Add); }
//   };
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "game/core/Event.hpp"

namespace farm {

class EventSubscriptions {
 public:
  EventSubscriptions() = default;
  // A copy of a component (made from a template) starts with no subscriptions of its own.
  EventSubscriptions(const EventSubscriptions&) {}
  EventSubscriptions& operator=(const EventSubscriptions&) = delete;
  ~EventSubscriptions() { Clear(); }

  template <class Handler>
  void Add(Event<Handler>& event, Handler handler) {
    event.Subscribe(handler);
    // Entries of one event always hold that event's handler type, so `same` may cast.
    undo_.push_back(
        {&event, [&event, handler] { event.Unsubscribe(handler); },
         [handler](const void* other) { return *static_cast<const Handler*>(other) == handler; }});
  }
  template <class Handler, class C, class... Args>
  void Add(Event<Handler>& event, C* receiver, void (C::*operation)(Args...)) {
    Add(event, Handler(receiver, operation));
  }

  // Unsubscribes the most recent subscription of `handler` to `event` made here.
  template <class Handler>
  void Remove(Event<Handler>& event, const Handler& handler) {
    for (auto it = undo_.rbegin(); it != undo_.rend(); ++it) {
      if (it->event == &event && it->same(&handler)) {
        event.Unsubscribe(handler);
        undo_.erase(std::next(it).base());
        return;
      }
    }
  }
  template <class Handler, class C, class... Args>
  void Remove(Event<Handler>& event, C* receiver, void (C::*operation)(Args...)) {
    Remove(event, Handler(receiver, operation));
  }

  // Unsubscribes everything, newest first.
  void Clear() {
    while (!undo_.empty()) {
      Entry entry = std::move(undo_.back());
      undo_.pop_back();
      entry.unsubscribe();
    }
  }

  bool Empty() const { return undo_.empty(); }

 private:
  struct Entry {
    const void* event;
    std::function<void()> unsubscribe;
    std::function<bool(const void*)> same;
  };
  std::vector<Entry> undo_;
};

}  // namespace farm
