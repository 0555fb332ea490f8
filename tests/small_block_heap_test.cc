// The block heap behind the program's operator new: every block is aligned as
// malloc aligns, holds what was asked for without touching another block, and
// may be freed on any thread, including blocks passed between threads in
// large numbers (the shared pool on Windows) and the large blocks kept.
#include "platform/small_block_heap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Block {
  unsigned char* bytes;
  std::size_t size;
  unsigned char fill;
};

Block Make(std::size_t size, unsigned char fill) {
  auto* bytes = static_cast<unsigned char*>(Allocate_block(size));
  EXPECT_NE(bytes, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(bytes) % alignof(std::max_align_t), 0u) << size;
  std::memset(bytes, fill, size);
  return {bytes, size, fill};
}

// Every live block still holds its own fill: no two overlap.
void Expect_intact(const std::vector<Block>& blocks) {
  for (const Block& block : blocks) {
    for (std::size_t k = 0; k < block.size; ++k) {
      ASSERT_EQ(block.bytes[k], block.fill) << block.size << " at " << k;
    }
  }
}

std::vector<std::size_t> Sizes() {
  std::vector<std::size_t> sizes = {0,        1,
                                    15,       16,
                                    17,       255,
                                    256,      257,
                                    320,      321,
                                    4095,     65535,
                                    65536,    65537,
                                    200000,   262144,
                                    262145,   1 << 20,
                                    8 << 20,  (8 << 20) + 1,
                                    16 << 20, (16 << 20) + 1};
  for (std::size_t size = 2; size < 70000; size = size * 5 / 4 + 3) sizes.push_back(size);
  return sizes;
}

// Blocks of every size are made three times; half are freed and every size
// is made again, so that freed blocks are taken again beside live ones.
void Make_free_and_make_again() {
  std::vector<Block> blocks;
  unsigned char fill = 1;
  for (int round = 0; round < 3; ++round) {
    for (const std::size_t size : Sizes()) blocks.push_back(Make(size, fill++));
  }
  Expect_intact(blocks);
  // Freed blocks are taken again, the others stay as they are.
  for (std::size_t k = 0; k < blocks.size(); k += 2) Free_block(blocks[k].bytes);
  std::vector<Block> kept;
  for (std::size_t k = 1; k < blocks.size(); k += 2) kept.push_back(blocks[k]);
  for (const std::size_t size : Sizes()) kept.push_back(Make(size, fill++));
  Expect_intact(kept);
  for (const Block& block : kept) Free_block(block.bytes);
  Free_block(nullptr);
}

TEST(Small_block_heap, BlocksOfEverySizeAreAlignedAndApart) { Make_free_and_make_again(); }

// Large blocks freed on one thread are kept and given again, on another,
// each to a request it holds whole and never while it is still in use.
TEST(Small_block_heap, KeptLargeBlocksServeRequestsOnAnyThread) {
  for (int round = 0; round < 2; ++round) {
    std::vector<Block> made;
    std::thread([&made] {
      for (std::size_t size = 70000; size <= (16u << 20); size = size * 3 / 2) {
        made.push_back(Make(size, static_cast<unsigned char>(made.size() + 1)));
      }
    }).join();
    std::thread([&made] {
      Expect_intact(made);
      for (const Block& block : made) Free_block(block.bytes);
      Make_free_and_make_again();
    }).join();
  }
}

TEST(Small_block_heap, BlocksFreedOnOtherThreadsServeEveryThread) {
  constexpr int kThreads = 4;
  constexpr int kBlocks = 20000;
  std::vector<std::vector<Block>> made(kThreads);
  // Each thread makes blocks; the next thread frees them and makes its own.
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, t] {
      for (int k = 0; k < kBlocks; ++k) {
        made[t].push_back(Make(16 + (k * 37) % 600, static_cast<unsigned char>(t + 1)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  threads.clear();
  std::vector<std::vector<Block>> remade(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&made, &remade, t] {
      for (const Block& block : made[(t + 1) % kThreads]) Free_block(block.bytes);
      for (int k = 0; k < kBlocks; ++k) {
        remade[t].push_back(Make(16 + (k * 53) % 600, static_cast<unsigned char>(t + 101)));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (const auto& blocks : remade) {
    Expect_intact(blocks);
    for (const Block& block : blocks) Free_block(block.bytes);
  }
}

}  // namespace
