// Heap set-up on glibc: the heap is grown once, by address space only (pages
// are still taken when first touched), and that range is offered transparent
// huge pages where the system grants them on request. Blocks of up to
// kHeap_block_limit come from the heap, and the heap is not given back below
// kHeap_reserve.
#include "platform/heap_setup.h"

#include <cstddef>

#ifdef __GLIBC__

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::size_t kHeap_reserve = std::size_t{1} << 30;
constexpr std::size_t kHeap_block_limit = std::size_t{32} << 20;
constexpr std::size_t kHuge_page = std::size_t{2} << 20;
constexpr int kDefault_top_pad = 128 * 1024;

void* first_block = nullptr;  // stays allocated: it holds the heap grown

bool Prepare_heap() {
  char* const start = static_cast<char*>(sbrk(0));
  if (start == reinterpret_cast<char*>(-1)) return false;
  if (mallopt(M_MMAP_THRESHOLD, static_cast<int>(kHeap_block_limit)) != 1) return false;
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(kHeap_reserve));
  mallopt(M_TOP_PAD, static_cast<int>(kHeap_reserve));
  // A block larger than the free top of the heap makes it grow, by the pad.
  first_block = std::malloc(mallinfo2().keepcost + 1);
  mallopt(M_TOP_PAD, kDefault_top_pad);
  char* const end = static_cast<char*>(sbrk(0));
  const std::uintptr_t first =
      (reinterpret_cast<std::uintptr_t>(start) + kHuge_page - 1) & ~(kHuge_page - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(kHuge_page - 1);
  if (first_block == nullptr || last <= first) return false;
  return madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE) == 0;
}

}  // namespace

// Where a step fails, the heap stays as it was.
void Set_up_heap() { Prepare_heap(); }

// Each thread that allocates gets a heap of its own, which keeps what is
// freed in it up to the trim threshold set above.
void Give_back_free_heap() { malloc_trim(0); }

#else

void Set_up_heap() {}

void Give_back_free_heap() {}

#endif
