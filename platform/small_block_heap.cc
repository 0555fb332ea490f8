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
// doubling, and a thread that keeps large blocks holds those it frees (up to
// kKept_large_bytes) for its next requests of their class. The C library's
// heap gives each such block back to the system when it is freed: a batch of
// blocks, which makes the same large blocks (file bytes, record tables,
// result bodies) over and over, took new address space every time, faulted
// its pages in again, and each release interrupted every other thread of the
// process for a flush of its address translations.
constexpr std::size_t kLargest_kept = std::size_t{16} << 20;
constexpr std::size_t kKept_large_bytes = std::size_t{32} << 20;
constexpr int kKept_large_blocks = 16;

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

// The large blocks a thread keeps, and whether it keeps any (trivial too).
struct Kept_large {
  void* blocks[kKept_large_blocks];
  int kinds[kKept_large_blocks];
  int count;
  std::size_t bytes;
};
thread_local Kept_large kept_large;
thread_local bool keeps_large = false;

// A kept block of `kind`, taken from the thread's own, or null. Without
// one, every kept block goes back to the heap before a new one is taken from
// it: what a thread keeps was in use before, so its blocks never hold more
// than they held at their largest.
void* Take_kept_large(int kind) {
  Kept_large& kept = kept_large;
  for (int k = 0; k < kept.count; ++k) {
    if (kept.kinds[k] != kind) continue;
    void* block = kept.blocks[k];
    kept.bytes -= Large_payload_of(kind);
    --kept.count;
    kept.blocks[k] = kept.blocks[kept.count];
    kept.kinds[k] = kept.kinds[kept.count];
    return block;
  }
  for (int k = 0; k < kept.count; ++k) std::free(static_cast<char*>(kept.blocks[k]) - kHeader);
  kept.count = 0;
  kept.bytes = 0;
  return nullptr;
}

// Keeps a freed large block when the thread keeps them and has room.
bool Keep_large(void* block, int kind) {
  Kept_large& kept = kept_large;
  const std::size_t payload = Large_payload_of(kind);
  if (!keeps_large || kept.count == kKept_large_blocks || kept.bytes + payload > kKept_large_bytes)
    return false;
  kept.blocks[kept.count] = block;
  kept.kinds[kept.count] = kind;
  ++kept.count;
  kept.bytes += payload;
  return true;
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
  char* chunk = static_cast<char*>(std::malloc(bytes));  // kept for the process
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
    char* header = static_cast<char*>(std::malloc(kHeader + size));
    if (header == nullptr) return nullptr;
    Kind_of(header) = kFrom_heap;
    return header + kHeader;
  }
  if (size > kLargest) {
    const int kind = Large_kind_for(size);
    if (void* block = Take_kept_large(kind)) return block;
    char* header = static_cast<char*>(std::malloc(kHeader + Large_payload_of(kind)));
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
    if (!Keep_large(block, static_cast<int>(kind))) std::free(header);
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

void Keep_large_blocks_on_this_thread() noexcept { keeps_large = true; }

#else

void* Allocate_block(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void Free_block(void* block) noexcept { std::free(block); }

void Keep_large_blocks_on_this_thread() noexcept {}

#endif
