// The program's operator new and delete: a request the heap cannot meet ends
// the run through the memory-failure diagnostic, whatever thread makes it.
//
// The library's own operator new throws std::bad_alloc, which nothing in a
// worker thread catches, and which on the main thread would unwind past the
// closes of open files: either way the process would end without its
// diagnostic. Here a failed request writes "  memory get error  ; size : "
// with the size asked for, pauses and exits with code 2, as every other
// memory failure of the system does. The nothrow forms still return null, so
// that callers that check their allocation report in their own words.
// Memory comes from the platform's block heap (platform/small_block_heap.h).
#include <cstdlib>
#include <new>

#include "base/diagnostics.h"
#include "platform/small_block_heap.h"

namespace {

void* Allocate(std::size_t size) noexcept { return Allocate_block(size); }

[[noreturn]] void Out_of_memory(std::size_t size) {
  // Writing the diagnostic and ending the process allocate a little; should
  // that fail too on the same thread, the process ends at once. Another
  // thread's failure waits for the first diagnostic's end.
  thread_local bool failing = false;
  if (failing) std::_Exit(kExit_fatal);
  failing = true;
  Memory_failure(kUnit_template, __LINE__, size);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = Allocate(size)) return block;
  Out_of_memory(size);
}

void* operator new[](std::size_t size) {
  if (void* block = Allocate(size)) return block;
  Out_of_memory(size);
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept { Free_block(block); }
void operator delete[](void* block) noexcept { Free_block(block); }
void operator delete(void* block, std::size_t) noexcept { Free_block(block); }
void operator delete[](void* block, std::size_t) noexcept { Free_block(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free_block(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free_block(block); }
