#include "compare/pair_pool.h"

#include <algorithm>
#include <system_error>

Pair_pool::Pair_pool(int threads) : threads_(std::max(threads, 1)) {}

Pair_pool::~Pair_pool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  queued_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void Pair_pool::Submit(Job& job) {
  job.done_.store(false, std::memory_order_relaxed);
  if (threads_ > 1) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (Grow_locked()) {
      queue_.push_back(&job);
      lock.unlock();
      queued_.notify_one();
      return;
    }
  }
  job.Run();
  job.done_.store(true, std::memory_order_release);
}

void Pair_pool::Wait(const Job& job) {
  if (job.Done()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  // While waiting, the caller is the pool's last thread: it runs queued jobs
  // (the oldest first) until its own is done.
  while (!job.Done()) {
    if (queue_.empty()) {
      finished_.wait(lock);
      continue;
    }
    Run_front_locked(lock);
  }
}

void Pair_pool::Run_front_locked(std::unique_lock<std::mutex>& lock) {
  Job* job = queue_.front();
  queue_.pop_front();
  lock.unlock();
  job->Run();
  lock.lock();
  // Set under the lock, so a waiter cannot miss the notification.
  job->done_.store(true, std::memory_order_release);
  finished_.notify_all();
}

bool Pair_pool::Grow_locked() {
  // The queue counts: a worker that is idle but not yet woken will take the
  // first queued job, not this one.
  const bool busy = idle_ <= static_cast<int>(queue_.size());
  if (busy && static_cast<int>(workers_.size()) < threads_ - 1) {
    try {
      workers_.emplace_back([this] { Work(); });
    } catch (const std::system_error&) {
      // No more threads: the workers there are take the jobs.
    }
  }
  return !workers_.empty();
}

void Pair_pool::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // ending, and nothing left to run
    Run_front_locked(lock);
  }
}

In_order_worker::In_order_worker(bool threaded) {
  if (!threaded) return;
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    // No thread: every job runs when it is submitted.
  }
}

In_order_worker::~In_order_worker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  queued_.notify_one();
  thread_.join();
}

void In_order_worker::Submit(Pair_pool::Job& job) {
  job.done_.store(false, std::memory_order_relaxed);
  if (!thread_.joinable()) {
    job.Run();
    job.done_.store(true, std::memory_order_release);
    return;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&job);
  }
  queued_.notify_one();
}

void In_order_worker::Wait(const Pair_pool::Job& job) {
  if (job.Done()) return;
  std::unique_lock<std::mutex> lock(mutex_);
  finished_.wait(lock, [&] { return job.Done(); });
}

void In_order_worker::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) return;  // ending, and nothing left to run
    Pair_pool::Job* job = queue_.front();
    queue_.pop_front();
    lock.unlock();
    job->Run();
    lock.lock();
    job->done_.store(true, std::memory_order_release);
    finished_.notify_all();
  }
}
