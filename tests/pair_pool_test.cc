/*
 * Runs small jobs that record how they were run through a thread pool and through a worker that
 * keeps their order, then checks how an environment variable sets the thread count. The tests own
 * the jobs and submit them by reference. What a job recorded is read after a wait, after the
 * pool's scope has closed, or right after a Submit that runs the job itself.
 */
#include "compare/pair_pool.h"

#include <atomic>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "gtest/gtest.h"
#include "platform/thread_count.h"
#include "tests/host_support.h"

namespace {

// Notes which thread ran it and how many ran at the same time.
class Probe_job final : public Pair_pool::Job {
 public:
  Probe_job(std::atomic<int>& running, std::atomic<int>& most) : running_(running), most_(most) {}
  std::thread::id ran_on{};
  int runs = 0;

 protected:
  void Run() override {
    const int now = ++running_;
    // Raises the shared peak to `now` unless it is already as high. A failed exchange reloads
    // `seen`: with now 3 and seen 2, if another job stores 4 first, seen becomes 4 and the loop
    // ends without lowering the peak.
    for (int seen = most_.load(); now > seen && !most_.compare_exchange_weak(seen, now);) {
    }
    // Without this pause one thread could empty the queue alone, and the peak would stay at 1.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ran_on = std::this_thread::get_id();
    ++runs;
    --running_;
  }

 private:
  std::atomic<int>& running_;
  std::atomic<int>& most_;
};

struct Probe_set {
  // The jobs hold references to both counters, so these are declared first and destroyed last.
  std::atomic<int> running{0};
  std::atomic<int> most{0};
  std::vector<std::unique_ptr<Probe_job>> jobs;
  explicit Probe_set(int count) {
    for (int k = 0; k < count; ++k) jobs.push_back(std::make_unique<Probe_job>(running, most));
  }
};

TEST(Pair_pool, OneThreadRunsEachJobAtOnceOnTheCaller) {
  Pair_pool pool(1);
  Probe_set set(5);
  for (auto& job : set.jobs) {
    pool.Submit(*job);
    EXPECT_TRUE(job->Done());
    EXPECT_EQ(job->ran_on, std::this_thread::get_id());
  }
  EXPECT_EQ(set.most.load(), 1);
}

TEST(Pair_pool, JobsRunOnceEachOnAtMostThePoolsThreads) {
  for (const int threads : {2, 4, 8}) {
    Probe_set set(64);
    std::set<std::thread::id> threads_seen;
    {
      Pair_pool pool(threads);
      for (auto& job : set.jobs) pool.Submit(*job);
      for (auto& job : set.jobs) {
        pool.Wait(*job);
        EXPECT_TRUE(job->Done());
      }
      for (auto& job : set.jobs) threads_seen.insert(job->ran_on);
    }
    for (auto& job : set.jobs) EXPECT_EQ(job->runs, 1);
    EXPECT_LE(set.most.load(), threads) << threads;
    EXPECT_GE(set.most.load(), 2) << threads;  // the jobs did overlap
    EXPECT_LE(static_cast<int>(threads_seen.size()), threads) << threads;
  }
}

TEST(Pair_pool, AJobCanBeSubmittedAgainOnceDone) {
  Pair_pool pool(3);
  Probe_set set(2);
  for (int round = 0; round < 10; ++round) {
    for (auto& job : set.jobs) pool.Submit(*job);
    for (auto& job : set.jobs) pool.Wait(*job);
  }
  for (auto& job : set.jobs) EXPECT_EQ(job->runs, 10);
}

TEST(Pair_pool, EndingRunsTheJobsStillQueued) {
  Probe_set set(20);
  {
    Pair_pool pool(2);
    // Nothing waits here: 20 jobs of 2 ms on two threads need at least 20 ms, so the scope
    // normally ends with jobs queued, which the pool's destructor must still run.
    for (auto& job : set.jobs) pool.Submit(*job);
  }
  for (auto& job : set.jobs) EXPECT_EQ(job->runs, 1);
}

// Appends its number to a shared record, slowly, so that overlapping or
// reordered runs would show.
class Ordered_job final : public Pair_pool::Job {
 public:
  Ordered_job(int number, std::vector<int>& record) : number_(number), record_(record) {}
  std::thread::id ran_on{};

 protected:
  void Run() override {
    const std::size_t before = record_.size();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    // If two runs both start at size 4, the first to finish appends its number and the second
    // finds size 5 and appends -1, which spoils the expected sequence.
    record_.push_back(before == record_.size() ? number_ : -1);
    ran_on = std::this_thread::get_id();
  }

 private:
  int number_;
  std::vector<int>& record_;
};

TEST(In_order_worker, RunsJobsOneAtATimeInTheirOrder) {
  for (const bool threaded : {false, true}) {
    std::vector<int> record;
    std::vector<std::unique_ptr<Ordered_job>> jobs;
    for (int k = 0; k < 30; ++k) jobs.push_back(std::make_unique<Ordered_job>(k, record));
    {
      In_order_worker worker(threaded);
      for (auto& job : jobs) worker.Submit(*job);
      // The last job alone is waited for: run in order, the others must be done by then.
      worker.Wait(*jobs.back());
      for (auto& job : jobs) EXPECT_TRUE(job->Done());
    }
    std::vector<int> expected;
    for (int k = 0; k < 30; ++k) expected.push_back(k);
    EXPECT_EQ(record, expected) << threaded;
    EXPECT_EQ(jobs[0]->ran_on == std::this_thread::get_id(), !threaded);
  }
}

class Thread_count_test : public ::testing::Test {
 protected:
  void TearDown() override { Unset_environment("VERGLA_THREADS"); }
};

TEST_F(Thread_count_test, EnvironmentSetsTheCountElseTheHardwareDoes) {
  Unset_environment("VERGLA_THREADS");
  const int hardware = Comparison_thread_count();
  EXPECT_GE(hardware, 1);
  struct Case {
    const char* setting;
    int expected;  // 0: the hardware's count
  };
  // A setting counts only as plain digits above zero; a sign, a space or a trailing letter gives
  // the hardware's count. Large values are capped, even one that no 64-bit integer can hold.
  const Case cases[] = {
      {"1", 1},
      {"2", 2},
      {"8", 8},
      {"0", 0},
      {"-3", 0},
      {"+3", 0},
      {"3x", 0},
      {" 3", 0},
      {"", 0},
      {"99999999999999999999999", kMax_threads},
      {"100000", kMax_threads},
  };
  for (const Case& c : cases) {
    Set_environment("VERGLA_THREADS", c.setting);
    EXPECT_EQ(Comparison_thread_count(), c.expected == 0 ? hardware : c.expected) << c.setting;
  }
}

}  // namespace
