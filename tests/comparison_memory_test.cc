// The working memory of the character comparisons of a result body: what one
// comparison takes stays within what the writer counts for it, and the
// comparisons in flight on many threads together stay within the budget, so
// that more threads never take much more memory than one.
//
// This test program counts every byte that operator new hands out and has not
// been given back, and the most there was at once.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "compare/char_compare_memory.h"
#include "compare/compare_sub.h"
#include "compare/unmatch_tally.h"
#include "tests/test_support.h"

namespace {

std::atomic<std::size_t> live_bytes{0};
std::atomic<std::size_t> most_live_bytes{0};

// Each block carries its size in front, in a header that keeps the
// alignment operator new promises.
constexpr std::size_t kHeader = alignof(std::max_align_t);

void* Counted_allocation(std::size_t size) noexcept {
  void* block = std::malloc(size + kHeader);
  if (block == nullptr) return nullptr;
  *static_cast<std::size_t*>(block) = size;
  const std::size_t now = live_bytes.fetch_add(size) + size;
  for (std::size_t seen = most_live_bytes.load();
       now > seen && !most_live_bytes.compare_exchange_weak(seen, now);) {
  }
  return static_cast<char*>(block) + kHeader;
}

void Counted_free(void* pointer) noexcept {
  if (pointer == nullptr) return;
  void* block = static_cast<char*>(pointer) - kHeader;
  live_bytes.fetch_sub(*static_cast<std::size_t*>(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  if (void* block = Counted_allocation(size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return Counted_allocation(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return Counted_allocation(size);
}
void operator delete(void* pointer) noexcept { Counted_free(pointer); }
void operator delete[](void* pointer) noexcept { Counted_free(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { Counted_free(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { Counted_free(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { Counted_free(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { Counted_free(pointer); }

namespace {

class Threads_set {
 public:
  explicit Threads_set(int threads) { Set_environment("VERGLA_THREADS", std::to_string(threads)); }
  ~Threads_set() { Unset_environment("VERGLA_THREADS"); }
};

// `count` pairs of records of `length` bytes, each new record its old one
// with a few bytes changed; double-byte characters among them.
struct Long_pairs {
  std::vector<std::string> old_texts, new_texts;
  std::vector<int32_t> index;
  Long_pairs(int count, std::size_t length) {
    std::mt19937 random(static_cast<unsigned>(count * 7919 + length));
    static const char* const kPieces[] = {"alpha ", "beta ", "gamma ", "あい", "ｱ", "delta "};
    for (int k = 0; k < count; ++k) {
      std::string text;
      while (text.size() < length) text += kPieces[random() % 6];
      std::string changed = text;
      for (int edit = 0; edit < 12; ++edit) changed[random() % changed.size()] = 'X';
      old_texts.push_back(std::move(text));
      new_texts.push_back(std::move(changed));
      index.push_back(k);
    }
  }
};

// The most heap the body of `pairs` took beyond what was taken before it,
// compared positionally on `threads` threads.
std::size_t Peak_of_body(const Long_pairs& pairs, int threads) {
  const Threads_set set(threads);
  Compare_Sub sub;
  sub.sw_kind_compare_file = 1;
  sub.sw_kind_compare_record = 2;
  sub.sw_byte_multi = 1;
  Unmatch_tally running_old, running_new;
  sub.p_Int_Pair_list_unmatch_old_x = &running_old;
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  auto old_array = Records(pairs.old_texts);
  auto new_array = Records(pairs.new_texts);
  File_Basis file;
  file.Open(3, Make_temp_dir() + "/body.dat", "test", __LINE__, 0);
  const std::size_t before = live_bytes.load();
  most_live_bytes.store(before);
  sub.Put_Result(1, file, old_array.get(), new_array.get(), pairs.index.data(), nullptr, nullptr);
  const std::size_t peak = most_live_bytes.load() - before;
  file.Close();
  sub.p_Int_Pair_list_unmatch_old_x = nullptr;
  sub.p_Int_Pair_list_unmatch_new_y = nullptr;
  return peak;
}

constexpr std::size_t kBody_own_bytes = std::size_t{64} << 10;

TEST(Comparison_memory, OneComparisonStaysWithinWhatIsCountedForIt) {
  for (const std::size_t length : {std::size_t{3000}, std::size_t{200000}}) {
    const Long_pairs pairs(1, length);
    const std::size_t peak = Peak_of_body(pairs, 1);
    // Besides the pair, the body keeps a little whatever its records are.
    EXPECT_LE(peak, Char_compare_memory(length, length) + kBody_own_bytes) << length;
    // The count is no wild overestimate either, or threads would sit idle.
    EXPECT_GE(peak, Char_compare_memory(length, length) / 3) << length;
  }
}

TEST(Comparison_memory, PairsInFlightOnManyThreadsStayWithinTheBudget) {
  // Pairs that each need a tenth of the budget: several fit at once.
  const std::size_t length = kComparison_memory_budget / 10 / 2 / kChar_compare_bytes_per_byte;
  const Long_pairs pairs(24, length);
  const std::size_t single = Peak_of_body(pairs, 1);
  for (const int threads : {8, 32}) {
    EXPECT_LE(Peak_of_body(pairs, threads), single + kComparison_memory_budget) << threads;
  }
}

TEST(Comparison_memory, PairsThatNeedHalfTheBudgetRunOneAtATime) {
  const std::size_t length = kComparison_memory_budget / 2 / 2 / kChar_compare_bytes_per_byte + 1;
  const Long_pairs pairs(6, length);
  const std::size_t single = Peak_of_body(pairs, 1);
  for (const int threads : {8, 32}) {
    EXPECT_LE(Peak_of_body(pairs, threads), single + single / 2) << threads;
  }
}

}  // namespace
