// The heap behind the program's operator new (entry/allocation_failure.cc).
//
// On Windows the C library's heap takes one lock for every request, and
// under emulation a contended lock costs tens of microseconds: the
// comparisons of record pairs on several threads, which make many small
// blocks each, then ran many times slower than on one. There, blocks of up
// to 64 KiB come from free lists of the thread that asks, one list per size
// class (taken from the heap in chunks that are kept, and passed between
// threads through a shared pool half a list at a time, so a thread seldom
// takes a lock); larger blocks come from the heap, and those up to 16 MiB
// that any thread frees are kept (up to 64 MiB of them, the oldest given
// back first, and all of them before a request the heap cannot meet is made
// again) for the next requests of their size on any thread. Elsewhere
// the C library's heap serves every request (glibc's keeps per-thread caches
// of its own).
#pragma once

#include <cstddef>

// A block of `size` bytes (at least one), aligned as malloc aligns; null when
// the heap has no room.
void* Allocate_block(std::size_t size) noexcept;
// Gives back a block from Allocate_block, on any thread; null is allowed.
void Free_block(void* block) noexcept;

