// A loop over a large table split into parts that run side by side.
//
// The alignment uses it for the loops over every record of both files that
// nothing else waits on: the codes of the records' texts, and the look-ups of
// its reduction. Each part works on entries of its own, so the result is the
// same whatever the number of parts.
#pragma once

#include <cstdint>
#include <functional>

// How many parts a loop over `count` entries is worth when a part should have
// at least `per_part` of them: 1 up to the comparison thread count
// (VERGLA_THREADS, platform/thread_count.h), at most kMax_parts.
int Parts_for(int64_t count, int64_t per_part);

// Beyond this many parts such loops wait on memory, not on the processors.
inline constexpr int kMax_parts = 8;

// Runs part(k) for k from 0 to parts - 1 and returns when every part is done:
// part 0 on the calling thread, each other part on a thread of its own, or on
// the calling thread when the system gives no thread or no spare thread is
// free while blocks are compared side by side (platform/thread_count.h). Parts must not use
// per-thread storage (their threads end with them) and must not fail.
void Run_parts(int parts, const std::function<void(int)>& part);

// The first entry of part k when `count` entries are split into `parts`.
inline int64_t Part_begin(int64_t count, int parts, int k) { return count * k / parts; }
