#include "platform/small_block_heap.h"

#include <cstdlib>

#ifdef _WIN32

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

#include "platform/thread_lock.h"

namespace {

// Every block starts with a header that keeps malloc's 16-byte alignment and
// says where the block comes from: a size class, or the heap.
constexpr std::size_t kHeader = 16;
// Size classes: 16 bytes apart up to 256, then four to each doubling up to
// 64 KiB, so that a block wastes at most a fifth of what it holds.
constexpr int kFine_classes = 16;
constexpr int kClasses = kFine_classes + 4 * 8;
constexpr std::size_t kLargest = std::size_t{64} << 10;
constexpr uint32_t kFrom_heap = 0xFFFFFFFFu;
// Free blocks of a class a thread keeps (about this many bytes, at least a
// few blocks); past it, half of them go to the pool.
constexpr std::size_t kKept_bytes = std::size_t{512} << 10;
// A new chunk holds this many bytes, or at least this many blocks.
constexpr std::size_t kChunk_bytes = std::size_t{64} << 10;
constexpr std::size_t kChunk_blocks = 8;
// Larger blocks, up to kLargest_kept, have size classes too, four to each
// doubling, and the blocks of those classes that any thread frees are kept
// in one pool (up to kKept_large_bytes) for the next requests of their
// class, on whatever thread. The C library's heap gives each such block back
// to the system when it is freed: a batch of blocks, which makes the same
// large blocks (file bytes, record tables, result bodies) over and over, took
// new address space every time, faulted its pages in again, and each release
// interrupted every other thread of the process for a flush of its address
// translations. Blocks pass between threads (a body made where a block is
// compared is freed by the thread that writes the blocks), so the pool is
// the process's, not a thread's; and it has a bound, so the process never
// holds more than that beyond what it uses.
constexpr std::size_t kLargest_kept = std::size_t{16} << 20;
constexpr std::size_t kKept_large_bytes = std::size_t{64} << 20;
constexpr int kKept_large_blocks = 64;

constexpr std::size_t Payload_of(int kind) {
  if (kind < kFine_classes) return 16 * static_cast<std::size_t>(kind + 1);
  const int coarse = kind - kFine_classes;
  const std::size_t base = std::size_t{256} << (coarse / 4);
  return base + base / 4 * static_cast<std::size_t>(coarse % 4 + 1);
}

int Kind_for(std::size_t size) {
  if (size <= 256) return size == 0 ? 0 : static_cast<int>((size - 1) / 16);
  int kind = kFine_classes;
  while (Payload_of(kind) < size) ++kind;
  return kind;
}

// The classes of large blocks follow the small ones.
constexpr std::size_t Large_payload_of(int kind) {
  const int large = kind - kClasses;
  const std::size_t base = kLargest << (large / 4);
  return base + base / 4 * static_cast<std::size_t>(large % 4 + 1);
}

int Large_kind_for(std::size_t size) {
  int kind = kClasses;
  while (Large_payload_of(kind) < size) ++kind;
  return kind;
}

int Kept_blocks(int kind) {
  return static_cast<int>(std::max<std::size_t>(kKept_bytes / Payload_of(kind), 4));
}

struct Free_link {
  Free_link* next;
};

struct Free_list {
  Free_link* head;
  int count;
};

uint32_t& Kind_of(void* header) { return *static_cast<uint32_t*>(header); }

// Trivial, so that each thread's lists need no construction or destruction.
struct Thread_lists {
  Free_list lists[kClasses];
};
thread_local Thread_lists own;

// The large blocks kept for the next requests of their class, oldest first.
struct Kept_large {
  Thread_lock mutex;
  void* blocks[kKept_large_blocks];
  int kinds[kKept_large_blocks];
  int count = 0;
  std::size_t bytes = 0;
};
Kept_large& Kept() {
  // Made once in memory of its own and never destroyed, as the pool below.
  static Kept_large* const kept = new (std::malloc(sizeof(Kept_large))) Kept_large;
  return *kept;
}

// Removes kept block k, keeping the others in their order.
void Remove_kept(Kept_large& kept, int k) {
  kept.bytes -= Large_payload_of(kept.kinds[k]);
  --kept.count;
  for (int j = k; j < kept.count; ++j) {
    kept.blocks[j] = kept.blocks[j + 1];
    kept.kinds[j] = kept.kinds[j + 1];
  }
}

// A kept block of `kind`, the one freed last, or null.
void* Take_kept_large(int kind) {
  Kept_large& kept = Kept();
  std::lock_guard<Thread_lock> lock(kept.mutex);
  for (int k = kept.count - 1; k >= 0; --k) {
    if (kept.kinds[k] != kind) continue;
    void* block = kept.blocks[k];
    Remove_kept(kept, k);
    return block;
  }
  return nullptr;
}

// Gives `count` blocks that were kept back to the heap.
void Give_back(void* const* blocks, int count) {
  for (int k = 0; k < count; ++k) std::free(static_cast<char*>(blocks[k]) - kHeader);
}

// Keeps a freed large block of `kind`; the oldest kept blocks go back to the
// heap to make room (their classes are the least likely to be asked for).
void Keep_large(void* block, int kind) {
  const std::size_t payload = Large_payload_of(kind);
  void* released[kKept_large_blocks];
  int count = 0;
  {
    Kept_large& kept = Kept();
    std::lock_guard<Thread_lock> lock(kept.mutex);
    while (kept.count > 0 &&
           (kept.count == kKept_large_blocks || kept.bytes + payload > kKept_large_bytes)) {
      released[count++] = kept.blocks[0];
      Remove_kept(kept, 0);
    }
    kept.blocks[kept.count] = block;
    kept.kinds[kept.count] = kind;
    ++kept.count;
    kept.bytes += payload;
  }
  Give_back(released, count);
}

// `bytes` from the heap; when it has no room, the kept large blocks go back
// to it first and the request is made again, so that no request fails while
// blocks it could use lie kept.
void* From_heap(std::size_t bytes) {
  if (void* memory = std::malloc(bytes)) return memory;
  void* released[kKept_large_blocks];
  int count = 0;
  {
    Kept_large& kept = Kept();
    std::lock_guard<Thread_lock> lock(kept.mutex);
    count = kept.count;
    for (int k = 0; k < count; ++k) released[k] = kept.blocks[k];
    kept.count = 0;
    kept.bytes = 0;
  }
  if (count == 0) return nullptr;
  Give_back(released, count);
  return std::malloc(bytes);
}

// Blocks freed by threads that had too many, for threads that have none.
struct Shared_pool {
  Thread_lock mutex;
  Free_list lists[kClasses] = {};
};
Shared_pool& Pool() {
  // Made once in memory of its own and never destroyed: threads may still
  // allocate while the process ends.
  static Shared_pool* const pool = new (std::malloc(sizeof(Shared_pool))) Shared_pool;
  return *pool;
}

// Moves up to `count` blocks from the front of `from` to `to`.
void Move(Free_list& from, Free_list& to, int count) {
  while (count-- > 0 && from.head != nullptr) {
    Free_link* block = from.head;
    from.head = block->next;
    --from.count;
    block->next = to.head;
    to.head = block;
    ++to.count;
  }
}

// Fills an empty list: from the pool, else from a new chunk of the heap.
void Refill(int kind, Free_list& list) {
  {
    Shared_pool& pool = Pool();
    std::lock_guard<Thread_lock> lock(pool.mutex);
    Move(pool.lists[kind], list, Kept_blocks(kind) / 2);
  }
  if (list.head != nullptr) return;
  const std::size_t stride = kHeader + Payload_of(kind);
  const std::size_t bytes = std::max(kChunk_bytes, kChunk_blocks * stride);
  char* chunk = static_cast<char*>(From_heap(bytes));  // kept for the process
  if (chunk == nullptr) return;
  for (std::size_t offset = 0; offset + stride <= bytes; offset += stride) {
    Kind_of(chunk + offset) = static_cast<uint32_t>(kind);
    auto* block = reinterpret_cast<Free_link*>(chunk + offset + kHeader);
    block->next = list.head;
    list.head = block;
    ++list.count;
  }
}

}  // namespace

void* Allocate_block(std::size_t size) noexcept {
  if (size > kLargest_kept) {
    char* header = static_cast<char*>(From_heap(kHeader + size));
    if (header == nullptr) return nullptr;
    Kind_of(header) = kFrom_heap;
    return header + kHeader;
  }
  if (size > kLargest) {
    const int kind = Large_kind_for(size);
    if (void* block = Take_kept_large(kind)) return block;
    char* header = static_cast<char*>(From_heap(kHeader + Large_payload_of(kind)));
    if (header == nullptr) return nullptr;
    Kind_of(header) = static_cast<uint32_t>(kind);
    return header + kHeader;
  }
  const int kind = Kind_for(size);
  Free_list& list = own.lists[kind];
  if (list.head == nullptr) Refill(kind, list);
  Free_link* block = list.head;
  if (block == nullptr) return nullptr;
  list.head = block->next;
  --list.count;
  return block;
}

void Free_block(void* block) noexcept {
  if (block == nullptr) return;
  char* header = static_cast<char*>(block) - kHeader;
  const uint32_t kind = Kind_of(header);
  if (kind == kFrom_heap) {
    std::free(header);
    return;
  }
  if (kind >= static_cast<uint32_t>(kClasses)) {
    Keep_large(block, static_cast<int>(kind));
    return;
  }
  Free_list& list = own.lists[kind];
  auto* link = static_cast<Free_link*>(block);
  link->next = list.head;
  list.head = link;
  const int kept = Kept_blocks(static_cast<int>(kind));
  if (++list.count <= kept) return;
  Shared_pool& pool = Pool();
  std::lock_guard<Thread_lock> lock(pool.mutex);
  Move(list, pool.lists[kind], kept / 2);
}

#else

void* Allocate_block(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void Free_block(void* block) noexcept { std::free(block); }

#endif
