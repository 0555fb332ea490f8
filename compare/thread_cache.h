// The threads of the comparisons, kept for the whole process.
//
// The pair pool and the in-order worker of a result body run their loops on
// these threads. A thread that has finished a loop waits for the next one
// instead of ending, so that a run of many blocks starts few threads, and so
// that no thread ends while the process runs: a thread's end runs the
// destructors of its per-thread storage (the alignment's working storage),
// which one supported platform's threads runtime does not do reliably. The
// threads are never joined; they end with the process.
#pragma once

#include <functional>

// Runs `loop` on a waiting thread, or on a new one; false when there is none
// and the system refuses another. The loop holds its output where its caller
// holds it (platform/held_output.h).
bool Run_on_cached_thread(std::function<void()> loop);
