#include "compare/thread_cache.h"

#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/held_output.h"
#include "platform/thread_lock.h"

namespace {

class Thread_cache {
 public:
  bool Run(std::function<void()> loop) {
    std::unique_lock<Thread_lock> lock(mutex_);
    if (idle_ <= static_cast<int>(loops_.size())) {
      try {
        std::thread([this] { Serve(); }).detach();
      } catch (const std::system_error&) {
        return false;  // no thread to start, and none idle for this loop
      }
    }
    // A loop works for the caller's block: what its thread writes is held
    // with the caller's output, if the caller holds it.
    loops_.push_back([loop = std::move(loop), held = Held_output_of_this_thread()] {
      Hold_output_on_this_thread(held);
      loop();
      Hold_output_on_this_thread(nullptr);
    });
    lock.unlock();
    waiting_.notify_one();
    return true;
  }

 private:
  void Serve() {
    std::unique_lock<Thread_lock> lock(mutex_);
    for (;;) {
      ++idle_;
      waiting_.wait(lock, [this] { return !loops_.empty(); });
      --idle_;
      std::function<void()> loop = std::move(loops_.front());
      loops_.pop_front();
      lock.unlock();
      loop();
      lock.lock();
    }
  }

  Thread_lock mutex_;
  Thread_condition waiting_;
  std::deque<std::function<void()>> loops_;
  int idle_ = 0;
};

}  // namespace

bool Run_on_cached_thread(std::function<void()> loop) {
  // Never destroyed: its threads may still wait on it while the process ends.
  static Thread_cache* const cache = new Thread_cache;
  return cache->Run(std::move(loop));
}
