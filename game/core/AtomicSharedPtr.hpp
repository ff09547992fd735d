// A shared pointer read and replaced atomically. Standard libraries without
// std::atomic<std::shared_ptr> (the browser toolchain's) get the same operations from the
// shared_ptr atomic functions.
#pragma once

#include <atomic>
#include <memory>

namespace farm {

#if defined(__cpp_lib_atomic_shared_ptr)

template <class T>
using AtomicSharedPtr = std::atomic<std::shared_ptr<T>>;

#else

template <class T>
class AtomicSharedPtr {
 public:
  constexpr AtomicSharedPtr() noexcept = default;
  AtomicSharedPtr(const AtomicSharedPtr&) = delete;
  AtomicSharedPtr& operator=(const AtomicSharedPtr&) = delete;

  std::shared_ptr<T> load() const { return std::atomic_load(&value_); }
  void store(std::shared_ptr<T> desired) { std::atomic_store(&value_, std::move(desired)); }
  bool compare_exchange_weak(std::shared_ptr<T>& expected, std::shared_ptr<T> desired) {
    return std::atomic_compare_exchange_weak(&value_, &expected, std::move(desired));
  }

 private:
  std::shared_ptr<T> value_;
};

#endif

}  // namespace farm
