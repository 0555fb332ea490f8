// The exact reduction of an alignment (discarding elements that equal nothing
// on the other side) against the literal search on the full sequences: index
// tables, aligned pairs, edits and completion must be identical, also under a
// pass bound, and the entries of discarded elements must stay untouched.
#include "align/sed_reduction.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/sed_reference.h"

namespace {

struct Alignment {
  Sed_result result;
  std::vector<int32_t> table;
};

std::vector<uint32_t> Codes(const std::string& text) {
  return std::vector<uint32_t>(text.begin(), text.end());
}

// The literal search on the full sequences, into a table prefilled with `fill`.
Alignment Literal(const std::string& old_text, const std::string& new_text,
                  const std::vector<int32_t>& fill, int64_t last_pass) {
  Alignment a{Sed_result(), fill};
  a.result = Sed_reference(
                 static_cast<int32_t>(old_text.size()), static_cast<int32_t>(new_text.size()),
                 [&](int32_t x, int32_t y) { return old_text[x] == new_text[y]; }, a.table.data(),
                 last_pass)
                 .result;
  return a;
}

Alignment Reduced(const std::string& old_text, const std::string& new_text,
                  const std::vector<int32_t>& fill, int64_t last_pass,
                  const Sed_tuning& tuning = Sed_tuning()) {
  std::vector<uint32_t> old_codes = Codes(old_text);
  std::vector<uint32_t> new_codes = Codes(new_text);
  Sed_reduction reduction;
  reduction.Build(old_codes.data(), static_cast<int32_t>(old_codes.size()), new_codes.data(),
                  static_cast<int32_t>(new_codes.size()));
  const uint32_t* old_kept = reduction.Old_codes();
  const uint32_t* new_kept = reduction.New_codes();
  Alignment a{Sed_result(), fill};
  a.result = reduction.Align([&](int32_t x, int32_t y) { return old_kept[x] == new_kept[y]; },
                             a.table.data(), last_pass, tuning);
  return a;
}

// Compares the reduction with the literal search, unbounded and with the pass
// bounds on either side of the shortest path's edits.
void Expect_same(const std::string& old_text, const std::string& new_text,
                 const std::vector<int32_t>& fill, const Sed_tuning& tuning = Sed_tuning()) {
  const Alignment expected = Literal(old_text, new_text, fill, kSed_unbounded);
  std::vector<int64_t> bounds = {kSed_unbounded};
  if (expected.result.edits > 0)
    bounds = {kSed_unbounded, expected.result.edits, expected.result.edits - 1};
  for (const int64_t bound : bounds) {
    const Alignment want =
        bound == kSed_unbounded ? expected : Literal(old_text, new_text, fill, bound);
    const Alignment got = Reduced(old_text, new_text, fill, bound, tuning);
    const std::string what = old_text + " / " + new_text + " bound " + std::to_string(bound);
    ASSERT_EQ(want.result.completed, got.result.completed) << what;
    ASSERT_EQ(want.result.pairs, got.result.pairs) << what;
    ASSERT_EQ(want.result.edits, got.result.edits) << what;
    ASSERT_EQ(want.table, got.table) << what;
  }
}

std::vector<std::string> All_texts(const std::string& letters, int max_length) {
  std::vector<std::string> texts = {""};
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (static_cast<int>(texts[i].size()) == max_length) continue;
    for (const char letter : letters) texts.push_back(texts[i] + letter);
  }
  return texts;
}

TEST(Sed_reduction, CasesThatDiscardAndCasesThatKeepAll) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"BADEBDC", "ADC"},  // a common suffix that must not be stripped
      {"XAB", "AB"},      {"ABC", "XYZ"}, {"AXBYC", "ZABC"}, {"ABCABBA", "CBABAC"},
      {"ABC", "ABC"},     {"X", "Y"},     {"A", "XA"},       {"AXA", "AYA"},
  };
  for (const auto& [old_text, new_text] : cases) {
    Expect_same(old_text, new_text, std::vector<int32_t>(old_text.size(), -2));
    Expect_same(old_text, new_text, std::vector<int32_t>(old_text.size(), -1));
  }
}

// Every pair of texts up to four letters over A, B, C with a letter that only
// the old side (X) or only the new side (Y) has.
TEST(Sed_reduction, EverySmallPairMatchesTheLiteralSearch) {
  const std::vector<std::string> old_texts = All_texts("ABCX", 4);
  const std::vector<std::string> new_texts = All_texts("ABCY", 4);
  for (const std::string& old_text : old_texts) {
    for (const std::string& new_text : new_texts) {
      if (old_text.empty() || new_text.empty()) continue;
      Expect_same(old_text, new_text, std::vector<int32_t>(old_text.size(), -2));
      if (HasFailure()) return;
    }
  }
}

// Random texts over alphabets of 2 to 16 shared letters, with letters of each
// side's own mixed in at a rate that varies from round to round; tables
// prefilled with -1 and -2, some alignments with pruned or sparse rows.
void Random_rounds(uint32_t seed, int rounds, int max_length) {
  std::mt19937 random(seed);
  const std::vector<Sed_tuning> tunings = {Sed_tuning(), Sed_tuning{0, 2, 0}, Sed_tuning{0, 5}};
  for (int round = 0; round < rounds; ++round) {
    const int alphabet = 2 + round % 15;
    const int own_percent = static_cast<int>(random() % 80);
    auto text = [&](char own_first) {
      std::string t;
      const int length = 1 + static_cast<int>(random() % max_length);
      for (int i = 0; i < length; ++i) {
        const bool own = static_cast<int>(random() % 100) < own_percent;
        t += own ? static_cast<char>(own_first + random() % 6)
                 : static_cast<char>('A' + random() % alphabet);
      }
      return t;
    };
    const std::string old_text = text('a');
    const std::string new_text = text('s');
    std::vector<int32_t> fill(old_text.size());
    for (int32_t& entry : fill) entry = random() % 2 == 0 ? -2 : -1;
    Expect_same(old_text, new_text, fill, tunings[round % tunings.size()]);
    if (::testing::Test::HasFailure()) return;
  }
}

TEST(Sed_reduction, RandomPairsWithManyUnmatchedElementsMatchTheLiteralSearch) {
  Random_rounds(20261224, 60000, 40);
}

// The large run, by hand: --gtest_also_run_disabled_tests.
TEST(Sed_reduction, DISABLED_ManyRandomPairsMatchTheLiteralSearch) {
  Random_rounds(1, 2000000, 60);
}

}  // namespace
