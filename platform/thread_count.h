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
