#include "platform/small_block_heap.h"

#include <cstdlib>

#ifdef _WIN32

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>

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

// Blocks freed by threads that had too many, for threads that have none.
struct Shared_pool {
  std::mutex mutex;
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
    std::lock_guard<std::mutex> lock(pool.mutex);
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
  if (size > kLargest) {
    char* header = static_cast<char*>(std::malloc(kHeader + size));
    if (header == nullptr) return nullptr;
    Kind_of(header) = kFrom_heap;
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
  Free_list& list = own.lists[kind];
  auto* link = static_cast<Free_link*>(block);
  link->next = list.head;
  list.head = link;
  const int kept = Kept_blocks(static_cast<int>(kind));
  if (++list.count <= kept) return;
  Shared_pool& pool = Pool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  Move(list, pool.lists[kind], kept / 2);
}

#else

void* Allocate_block(std::size_t size) noexcept { return std::malloc(size == 0 ? 1 : size); }

void Free_block(void* block) noexcept { std::free(block); }

#endif
