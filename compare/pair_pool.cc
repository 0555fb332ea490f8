#include "compare/pair_pool.h"

#include <algorithm>

#include "compare/thread_cache.h"
#include "platform/thread_lock.h"

Pair_pool::Pair_pool(int threads) : threads_(std::max(threads, 1)) {}

Pair_pool::~Pair_pool() {
  {
    std::lock_guard<Thread_lock> lock(mutex_);
    ending_ = true;
  }
  queued_.notify_all();
  std::unique_lock<Thread_lock> lock(mutex_);
  finished_.wait(lock, [this] { return workers_ == 0; });
}

void Pair_pool::Submit(Job& job) {
  job.done_.store(false, std::memory_order_relaxed);
  if (threads_ > 1) {
    std::unique_lock<Thread_lock> lock(mutex_);
    if (Grow_locked()) {
      queue_.push_back(&job);
      lock.unlock();
      queued_.notify_one();
      return;
    }
  }
  job.Run_now();
}

void Pair_pool::Run_here(Job& job) {
  job.done_.store(false, std::memory_order_relaxed);
  job.Run_now();
}

void Pair_pool::Wait(const Job& job) {
  if (job.Done()) return;
  std::unique_lock<Thread_lock> lock(mutex_);
  // While waiting, the caller is the pool's last thread: it runs queued jobs
  // (the oldest first) until its own is done.
  while (!job.Done()) {
    if (queue_.empty()) {
      finished_.wait(lock);
      continue;
    }
    Job::Run_first(queue_, lock, finished_);
  }
}

void Pair_pool::Job::Run_now() {
  Run();
  done_.store(true, std::memory_order_release);
}

void Pair_pool::Job::Run_first(std::deque<Job*>& queue, std::unique_lock<Thread_lock>& lock,
                               Thread_condition& finished) {
  Job* job = queue.front();
  queue.pop_front();
  lock.unlock();
  job->Run();
  lock.lock();
  job->done_.store(true, std::memory_order_release);
  finished.notify_all();
}

bool Pair_pool::Grow_locked() {
  // The queue counts: a worker that is idle but not yet woken will take the
  // first queued job, not this one.
  const bool busy = idle_ <= static_cast<int>(queue_.size());
  // When the system refuses a thread, the workers already running take the jobs.
  if (busy && workers_ < threads_ - 1 && Run_on_cached_thread([this] { Work_until_ending(); })) {
    ++workers_;
  }
  return workers_ > 0;
}

void Pair_pool::Work_until_ending() {
  Work();
  std::lock_guard<Thread_lock> lock(mutex_);
  --workers_;
  // Under the lock: once it is released the pool may be gone.
  finished_.notify_all();
}

void Pair_pool::Work() {
  std::unique_lock<Thread_lock> lock(mutex_);
  for (;;) {
    ++idle_;
    queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // ending, and nothing left to run
    Job::Run_first(queue_, lock, finished_);
  }
}

In_order_worker::In_order_worker(bool threaded) {
  // Without a thread every job runs when it is submitted.
  threaded_ = threaded && Run_on_cached_thread([this] { Work(); });
}

In_order_worker::~In_order_worker() {
  if (!threaded_) return;
  std::unique_lock<Thread_lock> lock(mutex_);
  ending_ = true;
  queued_.notify_one();
  finished_.wait(lock, [this] { return !threaded_; });
}

void In_order_worker::Submit(Pair_pool::Job& job) {
  job.done_.store(false, std::memory_order_relaxed);
  if (!threaded_) {
    job.Run_now();
    return;
  }
  {
    std::lock_guard<Thread_lock> lock(mutex_);
    queue_.push_back(&job);
  }
  queued_.notify_one();
}

void In_order_worker::Wait(const Pair_pool::Job& job) {
  if (job.Done()) return;
  std::unique_lock<Thread_lock> lock(mutex_);
  finished_.wait(lock, [&] { return job.Done(); });
}

void In_order_worker::Work() {
  std::unique_lock<Thread_lock> lock(mutex_);
  for (;;) {
    queued_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    if (queue_.empty()) {  // ending, and nothing left to run
      threaded_ = false;
      // Under the lock: once it is released the worker may be gone.
      finished_.notify_all();
      return;
    }
    Pair_pool::Job::Run_first(queue_, lock, finished_);
  }
}
