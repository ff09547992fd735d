// Test helper: subscribes to one event of the bus and keeps every payload it sees, in order.
//
//   farm::EventRecorder built(farm::EventsManager::onBuilded);
//   ... play ...
//   EXPECT_THAT(built.Values<0>(), ElementsAre(&plant));
//   EXPECT_EQ(built.calls(), (std::vector<std::tuple<bool, int>>{...}));
//
// It unsubscribes when it goes out of scope.
#pragma once

#include <cstddef>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/core/Event.hpp"

namespace farm {

template <class Handler>
class EventRecorder;

template <class Tag, class... Args>
class EventRecorder<EventHandler<Tag, Args...>> {
 public:
  using Handler = EventHandler<Tag, Args...>;
  using Payload = std::tuple<std::decay_t<Args>...>;

  explicit EventRecorder(Event<Handler>& event)
      : event_(event),
        handler_(Handler::Callable(this, [this](Args... args) { calls_.emplace_back(args...); })) {
    event_.Subscribe(handler_);
  }
  ~EventRecorder() { event_.Unsubscribe(handler_); }
  EventRecorder(const EventRecorder&) = delete;
  EventRecorder& operator=(const EventRecorder&) = delete;

  // Every raise seen, oldest first.
  const std::vector<Payload>& calls() const { return calls_; }
  std::size_t count() const { return calls_.size(); }
  bool empty() const { return calls_.empty(); }
  const Payload& last() const { return calls_.back(); }
  // One payload parameter across all raises, e.g. Values<0>() for the first.
  template <std::size_t I>
  std::vector<std::tuple_element_t<I, Payload>> Values() const {
    std::vector<std::tuple_element_t<I, Payload>> out;
    for (const Payload& p : calls_) out.push_back(std::get<I>(p));
    return out;
  }
  void Clear() { calls_.clear(); }

 private:
  Event<Handler>& event_;
  std::vector<Payload> calls_;
  Handler handler_;
};

template <class Handler>
EventRecorder(Event<Handler>&) -> EventRecorder<Handler>;

}  // namespace farm
