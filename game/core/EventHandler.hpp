// A handler of one event of the bus: a receiver with one of its operations, a free function,
// or any callable. Handlers compare equal when they call the same operation on the same
// receiver (or the same free function); a callable is equal only to copies of itself.
#pragma once

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace farm {

// `Tag` makes every event's handler type distinct, so a handler of one event cannot be
// subscribed to another event with the same payload.
template <class Tag, class... Args>
class EventHandler {
 public:
  // receiver->operation(payload...)
  template <class C>
  EventHandler(C* receiver, void (C::*operation)(Args...))
      : receiver_(receiver), invoke_(&InvokeMember<C>), same_(&SameOperation<decltype(operation)>) {
    Store(operation);
  }
  // function(payload...)
  EventHandler(void (*function)(Args...))
      : invoke_(&InvokeFunction), same_(&SameOperation<void (*)(Args...)>) {
    Store(function);
  }
  // Any callable (a lambda, for instance), kept with the receiver it belongs to. Only copies
  // of this handler are equal to it: keep it to unsubscribe it later.
  template <class F>
  requires std::is_invocable_v<const F&, Args...>
  static EventHandler Callable(const void* receiver, F callable) {
    EventHandler handler;
    handler.receiver_ = const_cast<void*>(receiver);
    handler.callable_ = std::make_shared<const std::function<void(Args...)>>(std::move(callable));
    handler.invoke_ = &InvokeCallable;
    handler.same_ = &SameCallable;
    return handler;
  }

  void operator()(Args... args) const { invoke_(*this, args...); }

  // The object the handler belongs to (none for a free function).
  const void* receiver() const { return receiver_; }

  friend bool operator==(const EventHandler& a, const EventHandler& b) {
    return a.receiver_ == b.receiver_ && a.same_ == b.same_ && a.same_(a, b);
  }

 private:
  EventHandler() = default;

  // Big enough for a pointer to a member function of any class (two words in the usual ABIs,
  // more for virtual bases on some compilers).
  static constexpr std::size_t kOperationSize = 4 * sizeof(void*);
  using Invoker = void (*)(const EventHandler&, Args...);
  using Comparer = bool (*)(const EventHandler&, const EventHandler&);

  template <class Op>
  void Store(Op operation) {
    static_assert(sizeof(Op) <= kOperationSize && std::is_trivially_copyable_v<Op>);
    std::memcpy(operation_, &operation, sizeof(Op));
  }
  template <class Op>
  Op Load() const {
    Op operation;
    std::memcpy(&operation, operation_, sizeof(Op));
    return operation;
  }

  template <class C>
  static void InvokeMember(const EventHandler& h, Args... args) {
    auto operation = h.Load<void (C::*)(Args...)>();
    (static_cast<C*>(h.receiver_)->*operation)(args...);
  }
  static void InvokeFunction(const EventHandler& h, Args... args) {
    h.Load<void (*)(Args...)>()(args...);
  }
  static void InvokeCallable(const EventHandler& h, Args... args) { (*h.callable_)(args...); }

  template <class Op>
  static bool SameOperation(const EventHandler& a, const EventHandler& b) {
    return a.Load<Op>() == b.Load<Op>();
  }
  static bool SameCallable(const EventHandler& a, const EventHandler& b) {
    return a.callable_ == b.callable_;
  }

  void* receiver_ = nullptr;
  alignas(void*) unsigned char operation_[kOperationSize] = {};
  std::shared_ptr<const std::function<void(Args...)>> callable_;
  Invoker invoke_ = nullptr;
  Comparer same_ = nullptr;
};

}  // namespace farm
