// The heap behind the program's operator new (entry/allocation_failure.cc).
//
// On Windows the C library's heap takes one lock for every request, and
// under emulation a contended lock costs tens of microseconds: the
// comparisons of record pairs on several threads, which make many small
// blocks each, then ran many times slower than on one. There, blocks of up
// to 64 KiB come from free lists of the thread that asks, one list per size
// class (taken from the heap in chunks that are kept, and passed between
// threads through a shared pool half a list at a time, so a thread seldom
// takes a lock); larger blocks come from the heap, and up to 16 MiB a thread
// that lives as long as the process may keep those it frees for its own
// next requests. Elsewhere the C library's heap serves every request
// (glibc's keeps per-thread caches of its own).
#pragma once

#include <cstddef>

// A block of `size` bytes (at least one), aligned as malloc aligns; null when
// the heap has no room.
void* Allocate_block(std::size_t size) noexcept;
// Gives back a block from Allocate_block, on any thread; null is allowed.
void Free_block(void* block) noexcept;

// From now on the calling thread keeps the large blocks it frees (up to 32
// MiB of them), for its own later requests of their size; a request that
// finds none of its size gives them all back first. For the threads that
// live as long as the process (the main thread and the cached threads of
// the comparison): an ended thread's blocks would stay kept.
void Keep_large_blocks_on_this_thread() noexcept;
