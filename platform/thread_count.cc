#include "platform/thread_count.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

// The spare threads while they are shared; -1 while nothing is shared.
std::atomic<int> spare_threads{-1};

// The setting of VERGLA_THREADS, or 0 when it is unset or not a whole number
// from 1 up (a value too large for an int counts as the largest).
int Threads_from_environment() {
  const char* text = std::getenv("VERGLA_THREADS");
  if (text == nullptr) return 0;
  const char* end = text + std::strlen(text);
  unsigned long long value = 0;  // unsigned: a sign is not a digit
  const auto [stop, error] = std::from_chars(text, end, value);
  if (text == end || stop != end) return 0;
  if (error == std::errc::result_out_of_range) return kMax_threads;
  if (error != std::errc() || value == 0) return 0;
  return static_cast<int>(std::min<unsigned long long>(value, kMax_threads));
}

}  // namespace

int Comparison_thread_count() {
  const int set = Threads_from_environment();
  if (set > 0) return set;
  const unsigned hardware = std::thread::hardware_concurrency();
  return std::clamp<int>(static_cast<int>(hardware), 1, kMax_threads);
}

void Share_spare_threads(int spare) { spare_threads = std::max(spare, 0); }

void End_spare_threads() { spare_threads = -1; }

Spare_threads::Spare_threads(int wanted) {
  if (wanted <= 0) return;
  int now = spare_threads.load();
  for (;;) {
    if (now < 0) {
      count_ = wanted;
      return;
    }
    const int taken = std::min(now, wanted);
    if (taken == 0) return;
    if (spare_threads.compare_exchange_weak(now, now - taken)) {
      count_ = taken;
      shared_ = true;  // taken from the shared ones: given back at the end
      return;
    }
  }
}

Spare_threads::~Spare_threads() {
  if (shared_) Give_spare_threads(count_);
}

void Give_spare_threads(int count) {
  int now = spare_threads.load();
  while (now >= 0 && !spare_threads.compare_exchange_weak(now, now + count)) {
  }
}
