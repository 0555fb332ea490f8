// The number of threads the character-level comparisons of a block may use.
//
// The record-line writer asks this once per body. The environment variable
// VERGLA_THREADS, when it holds a whole number from 1 up, sets the number
// (1 compares every pair on the calling thread); otherwise it is the number of
// threads the hardware runs at once.
#pragma once

// At least 1 and at most kMax_threads.
int Comparison_thread_count();

// More threads than this only add switching; a larger setting is cut to it.
inline constexpr int kMax_threads = 256;

// The threads of blocks compared side by side and of their comparisons share
// the thread count: the block batch (compare/block_batch) gives each thread
// that compares a block one of them and shares the rest out as spare
// threads (Share_spare_threads); a body's comparisons and a loop in parts
// take what spare threads there are, without waiting, for as long as they
// run (Spare_threads), so the threads at work stay within the count. While
// nothing is shared, every wish is met, as before.
void Share_spare_threads(int spare);
// Ends the sharing: every wish is met again.
void End_spare_threads();

// Up to `wanted` spare threads, held while it lives.
class Spare_threads {
 public:
  explicit Spare_threads(int wanted);
  ~Spare_threads();
  Spare_threads(const Spare_threads&) = delete;
  Spare_threads& operator=(const Spare_threads&) = delete;
  // How many it holds.
  int Count() const { return count_; }

 private:
  int count_ = 0;
  bool shared_ = false;
};
// Gives `count` threads to the spare ones (a thread that compared blocks and
// has none left to compare).
void Give_spare_threads(int count);
