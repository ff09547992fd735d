// A fixed set of threads that run the service's requests.
#include "server/WorkerPool.hpp"

namespace storage {

// Posted work waits in one locked queue from which idle threads take the oldest item, so items
// start in order but may finish in any. Zero threads become one, or nothing posted would ever run.
WorkerPool::WorkerPool(std::size_t threads) {
  if (threads == 0) threads = 1;
  threads_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  posted_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerPool::Post(std::function<void()> work) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(work));
  }
  posted_.notify_one();
}

void WorkerPool::Work() {
  for (;;) {
    std::function<void()> work;
    {
      std::unique_lock lock(mutex_);
      posted_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      // Closing alone ends no thread: what is still queued runs first.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs unlocked, so other threads can post and take work meanwhile.
    work();
  }
}

}  // namespace storage
