#include "platform/parallel_parts.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/held_output.h"
#include "platform/thread_count.h"

int Parts_for(int64_t count, int64_t per_part) {
  // Small loops, the usual case, do not ask for the thread count.
  const int64_t worth = per_part > 0 ? count / per_part : 1;
  if (worth < 2) return 1;
  return static_cast<int>(
      std::clamp<int64_t>(std::min<int64_t>(worth, Comparison_thread_count()), 1, kMax_parts));
}

void Run_parts(int parts, const std::function<void(int)>& part) {
  // Parts 1 .. started - 1 run on threads; the rest run here.
  std::vector<std::thread> threads;
  int started = 1;
  // The threads are spare ones (platform/thread_count.h); each works for the
  // caller's block, holding its output where the caller holds it.
  const Spare_threads spare(parts - 1);
  Held_output* const held = Held_output_of_this_thread();
  const auto run_part = [&part, held](int k) {
    Hold_output_on_this_thread(held);
    part(k);
  };
  try {
    threads.reserve(static_cast<std::size_t>(spare.Count()));
    for (; started < 1 + spare.Count(); ++started) threads.emplace_back(run_part, started);
  } catch (const std::system_error&) {
  } catch (const std::bad_alloc&) {
  }
  if (parts > 0) part(0);
  for (int k = started; k < parts; ++k) part(k);
  for (std::thread& thread : threads) thread.join();
}
