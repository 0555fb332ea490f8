#include "platform/thread_lock.h"

#include <algorithm>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "gtest/gtest.h"

namespace {

// Items handed from producers to consumers through a queue that the lock
// guards, with waits on an empty queue and on the last consumer's end: every
// item arrives exactly once, and no waiter misses its wake-up (a lost one
// would hang the test).
TEST(Thread_lock, HandsEveryItemOverExactlyOnce) {
  constexpr int kProducers = 3, kConsumers = 4, kItems = 20000;
  Thread_lock lock;
  Thread_condition queued, finished;
  std::deque<int> queue;
  int producers_left = kProducers, consumers_left = kConsumers;
  std::vector<int> seen(kProducers * kItems, 0);
  std::vector<std::thread> threads;
  for (int p = 0; p < kProducers; ++p) {
    threads.emplace_back([&, p] {
      for (int k = 0; k < kItems; ++k) {
        {
          std::lock_guard<Thread_lock> hold(lock);
          queue.push_back(p * kItems + k);
        }
        queued.notify_one();
      }
      std::lock_guard<Thread_lock> hold(lock);
      if (--producers_left == 0) queued.notify_all();
    });
  }
  for (int c = 0; c < kConsumers; ++c) {
    threads.emplace_back([&] {
      std::unique_lock<Thread_lock> hold(lock);
      for (;;) {
        queued.wait(hold, [&] { return !queue.empty() || producers_left == 0; });
        if (queue.empty()) break;
        ++seen[queue.front()];
        queue.pop_front();
      }
      if (--consumers_left == 0) finished.notify_all();
    });
  }
  {
    std::unique_lock<Thread_lock> hold(lock);
    finished.wait(hold, [&] { return consumers_left == 0; });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), static_cast<long>(seen.size()));
}

TEST(Thread_lock, IsNotTakenTwice) {
  Thread_lock lock;
  std::unique_lock<Thread_lock> hold(lock);
  bool taken = true;
  std::thread([&] { taken = lock.try_lock(); }).join();
  EXPECT_FALSE(taken);
  hold.unlock();
  std::thread([&] {
    taken = lock.try_lock();
    if (taken) lock.unlock();
  }).join();
  EXPECT_TRUE(taken);
}

}  // namespace
