// Pair_pool: worker threads for the character-level comparisons of the record
// pairs of a result body.
//
// The record lines are written in file order, but the pairs that differ are
// independent of each other, so their comparisons can run at the same time.
// The record-line writer submits each such pair as a job and waits for a job
// before it writes that pair's line. Workers are started as jobs arrive, one
// whenever no worker is idle, up to the pool's size less one: the submitting
// thread is the last, running queued jobs while it waits. Workers run on the
// process's cached threads (compare/thread_cache.h). A pool of one thread has
// no workers: Submit runs the job at once on the calling thread, in exactly
// the order of a single-threaded run.
#pragma once

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/thread_lock.h"

class Pair_pool {
 public:
  // One unit of work. A job is reused: Submit makes it pending again.
  class Job {
   public:
    virtual ~Job() = default;
    // True once the job's last Run has returned.
    bool Done() const { return done_.load(std::memory_order_acquire); }

   protected:
    virtual void Run() = 0;

   private:
    friend class Pair_pool;
    friend class In_order_worker;
    // Runs the job here and marks it done.
    void Run_now();
    // Takes the first job of `queue` and runs it with `lock` released; it is
    // marked done under the lock, so a waiter on `finished` cannot miss it.
    static void Run_first(std::deque<Job*>& queue, std::unique_lock<Thread_lock>& lock,
                          Thread_condition& finished);
    std::atomic<bool> done_{true};
  };

  // `threads` below 1 counts as 1.
  explicit Pair_pool(int threads);
  // Runs the jobs still queued, then waits until every worker has left (its
  // thread goes back to the cache).
  ~Pair_pool();
  Pair_pool(const Pair_pool&) = delete;
  Pair_pool& operator=(const Pair_pool&) = delete;

  // Runs `job` on a worker, or here when the pool has no worker. The job must
  // stay alive and untouched until it is done.
  void Submit(Job& job);
  // Runs `job` at once on the calling thread, whatever the pool's size.
  void Run_here(Job& job);
  // Returns once `job` is done; runs queued jobs meanwhile.
  void Wait(const Job& job);

 private:
  void Work();
  // Under the lock: a new worker when every worker is busy and there is room.
  // False when the system refuses a thread and there is no worker at all.
  bool Grow_locked();
  // The loop of a worker, until the pool ends.
  void Work_until_ending();

  const int threads_;
  Thread_lock mutex_;
  Thread_condition queued_;    // a job is queued, or the pool is ending
  Thread_condition finished_;  // a job is done, or a worker left
  std::deque<Job*> queue_;
  int idle_ = 0;
  int workers_ = 0;  // started and not yet left
  bool ending_ = false;
};

// In_order_worker: one thread that runs jobs one at a time, in the order they
// were submitted, for work that must see the pairs in file order but need not
// hold up the writer (the merge of each pair's unmatched ranges into the
// running lists). Without its thread (asked for none, or the system refuses
// one) Submit runs each job at once on the calling thread.
class In_order_worker {
 public:
  explicit In_order_worker(bool threaded);
  // Runs the jobs still queued, then waits until its loop has left (the
  // thread goes back to the cache).
  ~In_order_worker();
  In_order_worker(const In_order_worker&) = delete;
  In_order_worker& operator=(const In_order_worker&) = delete;

  // Queues `job` after every job submitted before; it must stay alive and
  // untouched until it is done.
  void Submit(Pair_pool::Job& job);
  // Returns once `job` is done.
  void Wait(const Pair_pool::Job& job);

 private:
  void Work();

  Thread_lock mutex_;
  Thread_condition queued_;
  Thread_condition finished_;  // a job is done, or the loop left
  std::deque<Pair_pool::Job*> queue_;
  bool threaded_ = false;  // its loop runs on a cached thread
  bool ending_ = false;
};
