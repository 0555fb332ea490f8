// The shortest-edit-script engine against the literal oracle (step lists per
// diagonal with cursors): index tables, aligned-pair counts, edit counts and
// completion must be identical for every input, whatever rows the engine
// keeps.
#include "align/sed_alignment.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/resource.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "tests/sed_reference.h"
#include "tests/test_support.h"

namespace {

struct Alignment {
  Sed_result result;
  std::vector<int32_t> table;
};

Alignment Run_engine(const std::string& old_text, const std::string& new_text,
                     const Sed_tuning& tuning = Sed_tuning(), int64_t last_pass = kSed_unbounded) {
  Alignment a;
  a.table.assign(old_text.size(), -2);
  a.result = Sed_align(
      static_cast<int32_t>(old_text.size()), static_cast<int32_t>(new_text.size()),
      [&](int32_t x, int32_t y) { return old_text[x] == new_text[y]; }, a.table.data(), last_pass,
      tuning);
  return a;
}

Alignment Run_reference(const std::string& old_text, const std::string& new_text,
                        int64_t last_pass = kSed_unbounded) {
  Alignment a;
  a.table.assign(old_text.size(), -2);
  const Sed_reference_outcome outcome = Sed_reference(
      static_cast<int32_t>(old_text.size()), static_cast<int32_t>(new_text.size()),
      [&](int32_t x, int32_t y) { return old_text[x] == new_text[y]; }, a.table.data(), last_pass);
  // Properties of the search itself that the engine's storage relies on.
  EXPECT_FALSE(outcome.negative_position) << old_text << " / " << new_text;
  EXPECT_FALSE(outcome.x_begin_fell) << old_text << " / " << new_text;
  EXPECT_FALSE(outcome.false_match) << old_text << " / " << new_text;
  // The traced path is complete: every step is a match or one edit.
  if (outcome.result.completed) {
    EXPECT_EQ(outcome.result.edits,
              static_cast<int64_t>(old_text.size() + new_text.size()) - 2 * outcome.result.pairs)
        << old_text << " / " << new_text;
  }
  a.result = outcome.result;
  return a;
}

void Expect_same(const Alignment& expected, const Alignment& actual, const std::string& what) {
  EXPECT_EQ(expected.result.completed, actual.result.completed) << what;
  EXPECT_EQ(expected.result.pairs, actual.result.pairs) << what;
  EXPECT_EQ(expected.result.edits, actual.result.edits) << what;
  EXPECT_EQ(expected.table, actual.table) << what;
}

// Row storage schedules from "every row" to "almost none", each with the full
// search and with the search bounded to the diagonals within reach of the
// end: the results must not depend on them.
constexpr int64_t kAlways_pruned = 0;
const std::vector<Sed_tuning>& Tunings() {
  static const std::vector<Sed_tuning> tunings = {
      Sed_tuning(),      // every row kept (inputs this small), full search
      Sed_tuning{0, 1},  // sparse from the start, short segments
      Sed_tuning{0, 2},
      Sed_tuning{0, 3},
      Sed_tuning{7, 5},        // a few dense rows, then sparse
      Sed_tuning{0, 1000000},  // only the row of pass 0: one long segment
      Sed_tuning{int64_t{1} << 22, 16, kAlways_pruned},
      Sed_tuning{0, 1, kAlways_pruned},
      Sed_tuning{0, 3, kAlways_pruned},
      Sed_tuning{0, 1000000, kAlways_pruned},
      // Small budgets: few or no kept rows, windows of several levels.
      Sed_tuning{0, 1, 4096, 60, 16},
      Sed_tuning{0, 2, kAlways_pruned, 0, 30},
      Sed_tuning{int64_t{1} << 22, 16, 4096, 200, 1},
      Sed_tuning{0, 3, 4096, 0, 100},
  };
  return tunings;
}

std::string Random_text(std::mt19937& random, int length, int alphabet) {
  std::string text;
  for (int i = 0; i < length; ++i) text += static_cast<char>('A' + random() % alphabet);
  return text;
}

struct Example {
  const char* old_text;
  const char* new_text;
  std::vector<int32_t> table;
  int32_t pairs;
};

TEST(Sed_alignment, ExampleTable) {
  const std::vector<Example> examples = {
      {"ABC", "AC", {0, -2, 1}, 2},
      {"AB", "BA", {-2, 0}, 1},
      {"ABCABBA", "CBABAC", {-2, -2, 0, 2, 3, -2, 4}, 4},
      {"AAA", "AA", {0, 1, -2}, 2},
      {"XAB", "AB", {-2, 0, 1}, 2},
      {"AB", "ABX", {0, 1}, 2},
      {"ABCD", "ABCD", {0, 1, 2, 3}, 4},
      {"A", "B", {-2}, 0},
  };
  for (const Example& e : examples) {
    const std::string what = std::string(e.old_text) + " / " + e.new_text;
    const Alignment reference = Run_reference(e.old_text, e.new_text);
    EXPECT_EQ(e.table, reference.table) << what;
    EXPECT_EQ(e.pairs, reference.result.pairs) << what;
    for (const Sed_tuning& tuning : Tunings()) {
      Expect_same(reference, Run_engine(e.old_text, e.new_text, tuning), what);
    }
  }
}

TEST(Sed_alignment, IdenticalSequencesFinishInPassZero) {
  const Alignment a = Run_engine("ABCABC", "ABCABC");
  EXPECT_TRUE(a.result.completed);
  EXPECT_EQ(0, a.result.edits);
  EXPECT_EQ(6, a.result.pairs);
}

TEST(Sed_alignment, RandomPairsMatchTheOracle) {
  std::mt19937 random(20261222);
  for (int round = 0; round < 12000; ++round) {
    const int alphabet = 1 + round % 4;
    const std::string old_text = Random_text(random, random() % 41, alphabet);
    std::string new_text;
    switch (round % 10) {
      case 0:
        new_text = old_text;  // identical
        break;
      case 1:
        new_text = "";  // empty new side
        break;
      default:
        new_text = Random_text(random, random() % 41, alphabet);
    }
    const std::string what = old_text + " / " + new_text;
    const Alignment reference = Run_reference(old_text, new_text);
    for (const Sed_tuning& tuning : Tunings()) {
      Expect_same(reference, Run_engine(old_text, new_text, tuning), what);
    }
    const Alignment swapped = Run_reference(new_text, old_text);  // empty old side in case 1
    Expect_same(swapped, Run_engine(new_text, old_text, Sed_tuning{0, 2}),
                new_text + " / " + old_text);
    if (HasFailure()) return;
  }
}

// Long sequences that differ in a few places, so the path runs through long
// stretches of matches with the kept rows far apart.
TEST(Sed_alignment, LongSequencesWithFewEditsMatchTheOracle) {
  std::mt19937 random(7);
  for (int round = 0; round < 150; ++round) {
    const int alphabet = round % 3 == 0 ? 2 : 26;
    const std::string old_text = Random_text(random, 100 + random() % 500, alphabet);
    std::string new_text = old_text;
    const int edits = 1 + random() % 40;
    for (int e = 0; e < edits && !new_text.empty(); ++e) {
      const std::size_t at = random() % new_text.size();
      switch (random() % 3) {
        case 0:
          new_text.erase(at, 1 + random() % 3);
          break;
        case 1:
          new_text.insert(at, Random_text(random, 1 + random() % 3, alphabet));
          break;
        default:
          new_text[at] = static_cast<char>('A' + random() % alphabet);
      }
    }
    const Alignment reference = Run_reference(old_text, new_text);
    for (const Sed_tuning& tuning : Tunings()) {
      Expect_same(reference, Run_engine(old_text, new_text, tuning),
                  "round " + std::to_string(round));
    }
    if (HasFailure()) return;
  }
}

// A walk test that pairs too much (here: every pair, or every pair of equal
// parity) makes the bound of the first search too small; the full search
// must then give the same answer.
struct Overeager_equal {
  const std::string* old_text;
  const std::string* new_text;
  bool any_pair;
  bool operator()(int32_t x, int32_t y) const { return (*old_text)[x] == (*new_text)[y]; }
  bool Likely(int32_t x, int32_t y) const {
    return any_pair || ((x ^ y) & 1) == 0 || (*this)(x, y);
  }
};

TEST(Sed_alignment, TooSmallWalkBoundFallsBackToTheFullSearch) {
  std::mt19937 random(4242);
  for (int round = 0; round < 400; ++round) {
    const int alphabet = 2 + round % 3;
    const std::string old_text = Random_text(random, 1 + random() % 60, alphabet);
    const std::string new_text = Random_text(random, 1 + random() % 60, alphabet);
    const Alignment reference = Run_reference(old_text, new_text);
    for (const int64_t last_pass : {kSed_unbounded, reference.result.edits}) {
      for (const Sed_tuning& tuning : Tunings()) {
        Alignment a;
        a.table.assign(old_text.size(), -2);
        a.result =
            Sed_align(static_cast<int32_t>(old_text.size()), static_cast<int32_t>(new_text.size()),
                      Overeager_equal{&old_text, &new_text, round % 2 == 0}, a.table.data(),
                      last_pass, tuning);
        Expect_same(reference, a, old_text + " / " + new_text);
      }
    }
    if (HasFailure()) return;
  }
}

TEST(Sed_alignment, PassBoundStopsBeforeTheLastEditOnly) {
  std::mt19937 random(99);
  for (int round = 0; round < 2000; ++round) {
    const int alphabet = 1 + round % 4;
    const std::string old_text = Random_text(random, 1 + random() % 30, alphabet);
    const std::string new_text = Random_text(random, 1 + random() % 30, alphabet);
    const Alignment reference = Run_reference(old_text, new_text);
    ASSERT_TRUE(reference.result.completed);
    const int64_t edits = reference.result.edits;
    for (const Sed_tuning& tuning : {Sed_tuning{0, 2}, Sed_tuning{0, 2, kAlways_pruned}}) {
      Expect_same(reference, Run_engine(old_text, new_text, tuning, edits), old_text);
      if (edits > 0) {
        const Alignment stopped = Run_engine(old_text, new_text, tuning, edits - 1);
        EXPECT_FALSE(stopped.result.completed);
        EXPECT_EQ(0, stopped.result.pairs);
        EXPECT_EQ(std::vector<int32_t>(old_text.size(), -2), stopped.table);
      }
    }
    if (edits > 0) {
      EXPECT_EQ(Run_reference(old_text, new_text, edits - 1).result.completed, false);
    }
  }
}

// With only the row of pass 0 kept, the passes the trace back needs form one
// segment, and the recomputation window must hold every query of the trace
// back: the segment is recomputed once, whatever the path's shape.
TEST(Sed_alignment, TraceBackRecomputesASegmentOnce) {
  std::vector<std::pair<std::string, std::string>> cases = {
      {"AAAAA", "AAAAAAAAAAA"}, {"AA", "AABAAABAAABBB"}, {"AAAAAAAAAAA", "AAAAA"}};
  std::mt19937 random(31);
  for (int round = 0; round < 3000; ++round) {
    const int alphabet = 1 + round % 4;
    cases.emplace_back(Random_text(random, random() % 40, alphabet),
                       Random_text(random, random() % 40, alphabet));
  }
  for (const auto& [old_text, new_text] : cases) {
    const int32_t n = static_cast<int32_t>(old_text.size());
    const int32_t m = static_cast<int32_t>(new_text.size());
    auto equal = [&](int32_t x, int32_t y) { return old_text[x] == new_text[y]; };
    Sed_store store;
    store.Start(n, m, Sed_tuning{0, 1000000});
    Alignment a;
    a.table.assign(old_text.size(), -2);
    a.result = Sed_engine<decltype(equal)>(n, m, equal, store).Run(kSed_unbounded, a.table.data());
    const std::string what = old_text + " / " + new_text;
    EXPECT_LE(store.Windows_made(), 1) << what;
    Expect_same(Run_reference(old_text, new_text), a, what);
    if (HasFailure()) return;
  }
}

// An element comparison that runs an alignment of its own, as the tolerant
// record comparison does with the characters of two records: the inner
// alignments must leave the outer one's state alone.
TEST(Sed_alignment, AlignmentInsideAnElementComparison) {
  std::mt19937 random(11);
  auto words = [&](int count) {
    std::vector<std::string> list;
    for (int i = 0; i < count; ++i) list.push_back(Random_text(random, 1 + random() % 12, 3));
    return list;
  };
  // Two words match when their alignment leaves at most two letters unaligned on each side.
  auto close = [](const std::string& a, const std::string& b, bool with_engine) {
    const Alignment inner = with_engine ? Run_engine(a, b, Sed_tuning{0, 2}) : Run_reference(a, b);
    const int32_t pairs = inner.result.pairs;
    return a.size() - pairs <= 2 && b.size() - pairs <= 2;
  };
  for (int round = 0; round < 200; ++round) {
    const std::vector<std::string> old_words = words(random() % 30);
    const std::vector<std::string> new_words = words(random() % 30);
    const int32_t n = old_words.size();
    const int32_t m = new_words.size();
    std::vector<int32_t> expected(n, -2);
    std::vector<int32_t> actual(n, -2);
    const Sed_reference_outcome reference = Sed_reference(
        n, m, [&](int32_t x, int32_t y) { return close(old_words[x], new_words[y], false); },
        expected.data());
    const Sed_result engine = Sed_align(
        n, m, [&](int32_t x, int32_t y) { return close(old_words[x], new_words[y], true); },
        actual.data(), kSed_unbounded, Sed_tuning{0, 3});
    ASSERT_EQ(reference.result.pairs, engine.pairs);
    ASSERT_EQ(reference.result.edits, engine.edits);
    ASSERT_EQ(expected, actual);
  }
}

// Sequences of distinct elements: every pair differs, so the path needs n + m
// edits and the search keeps many rows.
bool Distinct(int32_t x, int32_t y) { return x == -1 - y; }

TEST(Sed_alignment_DeathTest, DiagonalTableBeyondItsCapacity) {
  const int32_t n = int32_t{1} << 29;
  EXPECT_EXIT(
      {
        Stdin_closed();
        Sed_align(n, 1, Distinct, nullptr);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal("temparray2",
               "  Cross_Line[wkl_limit_oldnew + 1]  ;  " + std::to_string((int64_t{n} + 3) * 8),
               false));
}

// An address-space limit needs POSIX rlimits.
#if !defined(__SANITIZE_ADDRESS__) && !defined(_WIN32)
// Address space for the diagonal table but not for the rows: the memory
// diagnostic, a pause and exit code 2, not a crash.
TEST(Sed_alignment_DeathTest, RowsThatCannotBeAllocated) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        long pages = 0;
        FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) std::abort();
        std::fclose(statm);
        rlimit limit;
        limit.rlim_cur = limit.rlim_max = pages * sysconf(_SC_PAGESIZE) + (8L << 20);
        setrlimit(RLIMIT_AS, &limit);
        std::vector<int32_t> table(3000, -2);
        Sed_align(3000, 3000, Distinct, table.data());
      },
      ::testing::ExitedWithCode(2),
      ::testing::MatchesRegex("\\* <templateV02> [0-9]+   memory get error  ; size : [0-9]+\n" +
                              kPause_prompt));
}
#endif

}  // namespace
