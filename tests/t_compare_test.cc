// T_Compare on arrays and windows: both alignment kinds with their result
// codes, the refused kinds, translation into base positions, the inverse
// table, the counting of index tables, and the fatal paths.
#include "align/t_compare.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "common/wk_char.h"
#include "common/wk_record.h"
#include "containers/int_node.h"
#include "tests/test_support.h"

namespace {

// One letter; compare1 is the only way the alignment sees it. Counts the
// comparisons and remembers the arguments of the last one.
class Letter final : public Node_Basis {
 public:
  explicit Letter(char letter = ' ') : letter(letter) {}
  ~Letter() = default;
  int compare1(int function, const Letter& other) const {
    ++two_argument_calls;
    last_function = function;
    return Order(other);
  }
  int compare1(int function, Letter& other, int extra) {
    ++three_argument_calls;
    last_function = function;
    last_extra = extra;
    return Order(other);
  }
  int Order(const Letter& other) const {
    return letter < other.letter ? 1 : (letter == other.letter ? 2 : 3);
  }

  char letter;
  static inline int two_argument_calls = 0;
  static inline int three_argument_calls = 0;
  static inline int last_function = 0;
  static inline int last_extra = 0;
};

template <class T>
void Fill(T_Array_Save<T>& array, const std::string& text);

template <>
void Fill(T_Array_Save<Letter>& array, const std::string& text) {
  for (char c : text) array.Add_element(new Letter(c), 1);
}
template <>
void Fill(T_Array_Save<Wk_Record>& array, const std::string& text) {
  for (char c : text) {
    auto* record = new Wk_Record;
    record->data_record = std::string("line ") + c;
    array.Add_element(record, 1);
  }
}
template <>
void Fill(T_Array_Save<Wk_Char>& array, const std::string& text) {
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, 2, text, array);
}

// An old and a new array of one element type, and an old-to-new table.
template <class T>
struct Pair {
  Pair(const std::string& old_text, const std::string& new_text)
      : old_array(std::max<int>(1, old_text.size()), "old"),
        new_array(std::max<int>(1, new_text.size()), "new") {
    Fill(old_array, old_text);
    Fill(new_array, new_text);
    aligner.Get_index_table(std::max<int>(1, old_text.size()), table);
  }
  ~Pair() { aligner.Free_index_table(table); }
  int Compare(int kind, int32_t* pairs = nullptr) {
    return aligner.Compare_Array_Bounded(kind, 1, &old_array, &new_array, table, 1, 0, -1, pairs);
  }
  std::vector<int32_t> Table(int count) const { return std::vector<int32_t>(table, table + count); }

  T_Array_Save<T> old_array;
  T_Array_Save<T> new_array;
  T_Compare<T, Int_Node> aligner;
  int32_t* table = nullptr;
};

struct Sed_case {
  std::string old_text;
  std::string new_text;
  std::vector<int32_t> table;
  int32_t pairs;
  int result;
};

const std::vector<Sed_case>& Sed_cases() {
  static const std::vector<Sed_case> cases = {
      {"ABC", "AC", {0, -2, 1}, 2, 4},
      {"AB", "BA", {-2, 0}, 1, 4},
      {"ABCABBA", "CBABAC", {-2, -2, 0, 2, 3, -2, 4}, 4, 4},
      {"AAA", "AA", {0, 1, -2}, 2, 4},
      {"XAB", "AB", {-2, 0, 1}, 2, 4},
      {"AB", "ABX", {0, 1}, 2, 4},
      {"ABCD", "ABCD", {0, 1, 2, 3}, 4, 2},
      {"A", "B", {-2}, 0, 4},
  };
  return cases;
}

// The same table for records (hashed exact comparison), characters (hashed)
// and a plain element type (compare1 only).
template <class T>
void Expect_sed_cases() {
  for (const Sed_case& c : Sed_cases()) {
    Pair<T> pair(c.old_text, c.new_text);
    int32_t pairs = -1;
    EXPECT_EQ(c.result, pair.Compare(kSw_sed_compare, &pairs)) << c.old_text << " / " << c.new_text;
    EXPECT_EQ(c.pairs, pairs) << c.old_text << " / " << c.new_text;
    EXPECT_EQ(c.table, pair.Table(c.old_text.size())) << c.old_text << " / " << c.new_text;
  }
}

TEST(T_Compare, SedAlignmentOfRecordsCharactersAndLetters) {
  Expect_sed_cases<Wk_Record>();
  Expect_sed_cases<Wk_Char>();
  Expect_sed_cases<Letter>();
}

TEST(T_Compare, SedAlignmentHandsFunctionAndExtraToThreeArgumentCompare) {
  Pair<Letter> pair("AB", "AB");
  Letter::two_argument_calls = Letter::three_argument_calls = 0;
  EXPECT_EQ(2, pair.aligner.Compare_Array(kSw_sed_compare, 101, &pair.old_array, &pair.new_array,
                                          pair.table, 1, 7));
  EXPECT_EQ(0, Letter::two_argument_calls);
  EXPECT_EQ(2, Letter::three_argument_calls);  // identical sequences: one pass, n comparisons
  EXPECT_EQ(101, Letter::last_function);
  EXPECT_EQ(7, Letter::last_extra);
}

TEST(T_Compare, SimpleComparison) {
  const struct {
    std::string old_text, new_text;
    std::vector<int32_t> table;  // all old entries; -2 = not written
    int result;
  } cases[] = {
      {"ABC", "AXCD", {0, -1, 2}, 1},  // B before X decides; the longer new side does not
      {"AYC", "AXC", {0, -1, 2}, 3},
      {"ABC", "AB", {0, 1, -2}, 3},  // old is longer; entries past the shorter side stay
      {"AB", "ABC", {0, 1}, 1},
      {"ABC", "ABC", {0, 1, 2}, 2},
  };
  for (const auto& c : cases) {
    Pair<Letter> pair(c.old_text, c.new_text);
    Letter::three_argument_calls = 0;
    EXPECT_EQ(c.result, pair.Compare(kSw_simple_compare)) << c.old_text << " / " << c.new_text;
    EXPECT_EQ(c.table, pair.Table(c.old_text.size())) << c.old_text << " / " << c.new_text;
    EXPECT_EQ(0, Letter::three_argument_calls);
  }
}

TEST(T_Compare, SimpleComparisonOfEmptySlotsAndOfTheSameArray) {
  // Old slots: A, -, -, D; new slots: A, B, -, D.
  T_Array_Save<Letter> old_array(4, "old");
  T_Array_Save<Letter> new_array(4, "new");
  old_array.Put_element(0, new Letter('A'), 1);
  old_array.Put_element(3, new Letter('D'), 1);
  new_array.Put_element(0, new Letter('A'), 1);
  new_array.Put_element(1, new Letter('B'), 1);
  new_array.Put_element(3, new Letter('D'), 1);
  T_Compare<Letter, Int_Node> aligner;
  int32_t* table;
  aligner.Get_index_table(4, table);
  // An empty old slot against a present one sorts first; two empty slots align.
  EXPECT_EQ(1, aligner.Compare_Array(kSw_simple_compare, 1, &old_array, &new_array, table, 1, 0));
  EXPECT_EQ((std::vector<int32_t>{0, -1, 2, 3}), std::vector<int32_t>(table, table + 4));
  EXPECT_EQ(3, aligner.Compare_Array(kSw_simple_compare, 1, &new_array, &old_array, table, 1, 0));
  // The same array on both sides aligns every slot with itself, comparing nothing.
  std::fill(table, table + 4, -2);
  Letter::two_argument_calls = 0;
  EXPECT_EQ(2, aligner.Compare_Array(kSw_simple_compare, 1, &old_array, &old_array, table, 1, 0));
  EXPECT_EQ((std::vector<int32_t>{0, 1, 2, 3}), std::vector<int32_t>(table, table + 4));
  EXPECT_EQ(0, Letter::two_argument_calls);
  aligner.Free_index_table(table);
  EXPECT_EQ(nullptr, table);
}

TEST(T_Compare, EmptySideGivesFiveAndTouchesNothing) {
  for (int kind : {kSw_simple_compare, kSw_sed_compare, kSw_lcs_compare, 9}) {
    for (bool old_empty : {true, false}) {
      Pair<Letter> pair(old_empty ? "" : "AB", old_empty ? "AB" : "");
      Letter::two_argument_calls = Letter::three_argument_calls = 0;
      int32_t pairs = -1;
      EXPECT_EQ(kCompare_empty, pair.Compare(kind, &pairs));
      EXPECT_EQ(0, pairs);
      EXPECT_EQ((std::vector<int32_t>{-2}), pair.Table(1));
      EXPECT_EQ(0, Letter::two_argument_calls + Letter::three_argument_calls);
    }
  }
}

TEST(T_Compare, TranslationIntoBasePositions) {
  // New side: a window of three slots from base slot 5 (base: "..ABC...C").
  T_Array_Save<Letter> old_array(3, "old");
  Fill(old_array, "AXC");
  T_Array_Save<Letter> base(10, "base");
  Fill(base, "QQQQQABCQ");
  T_Array_Virtual<Letter> window(base, 5, 3);
  T_Compare<Letter, Int_Node> aligner;
  int32_t* table;
  aligner.Get_index_table(3, table);
  EXPECT_EQ(kCompare_differ,
            aligner.Compare_Array(kSw_sed_compare, 1, &old_array, &window, table, 2, 0));
  EXPECT_EQ((std::vector<int32_t>{5, -2, 7}), std::vector<int32_t>(table, table + 3));
  aligner.Free_index_table(table);
  aligner.Get_index_table(3, table);
  EXPECT_EQ(3, aligner.Compare_Array(kSw_simple_compare, 1, &old_array, &window, table, 2, 0));
  EXPECT_EQ((std::vector<int32_t>{5, -1, 7}), std::vector<int32_t>(table, table + 3));
  // sw_translate 1 keeps window positions.
  EXPECT_EQ(3, aligner.Compare_Array(kSw_simple_compare, 1, &old_array, &window, table, 1, 0));
  EXPECT_EQ((std::vector<int32_t>{0, -1, 2}), std::vector<int32_t>(table, table + 3));
  aligner.Free_index_table(table);
}

TEST(T_Compare, BoundedAlignmentStopsOnlyWhenMoreEditsAreNeeded) {
  // ABCABBA -> CBABAC needs five edits.
  for (int bound : {0, 4}) {
    Pair<Letter> pair("ABCABBA", "CBABAC");
    EXPECT_EQ(kCompare_over_bound, pair.aligner.Compare_Array_Bounded(
                                       kSw_sed_compare, 1, &pair.old_array, &pair.new_array,
                                       pair.table, 1, 0, bound, nullptr));
  }
  Pair<Letter> pair("ABCABBA", "CBABAC");
  int32_t pairs = 0;
  EXPECT_EQ(kCompare_differ,
            pair.aligner.Compare_Array_Bounded(kSw_sed_compare, 1, &pair.old_array, &pair.new_array,
                                               pair.table, 1, 0, 5, &pairs));
  EXPECT_EQ(4, pairs);
  EXPECT_EQ((std::vector<int32_t>{-2, -2, 0, 2, 3, -2, 4}), pair.Table(7));
  // The bound plays no part in the position-by-position comparison.
  EXPECT_EQ(1, pair.aligner.Compare_Array_Bounded(kSw_simple_compare, 1, &pair.old_array,
                                                  &pair.new_array, pair.table, 1, 0, 0, nullptr));
}

// A record type compared through compare1 only, to check that the hashed
// exact comparison of records gives the same alignments.
class Plain_line final : public Node_Basis {
 public:
  explicit Plain_line(std::string text) : text(std::move(text)) {}
  ~Plain_line() = default;
  int compare1(int, const Plain_line& other) const {
    const int order = text.compare(other.text);
    return order < 0 ? 1 : (order == 0 ? 2 : 3);
  }
  int compare1(int function, Plain_line& other, int) { return compare1(function, other); }
  std::string text;
};

template <class T>
T* Element_with_text(const std::string& text);
template <>
Wk_Record* Element_with_text(const std::string& text) {
  auto* record = new Wk_Record;
  record->data_record = text;
  return record;
}
template <>
Wk_Char* Element_with_text(const std::string& text) {
  auto* character = new Wk_Char;
  character->SeT_From_Word(1, text);
  return character;
}

// Random sequences drawn from `pool`, aligned as T (hashed exact comparison,
// which discards elements without an equal) and as Plain_line (compare1
// only): same results, tables and counts.
template <class T>
void Expect_hashing_agrees(const std::vector<std::string>& pool) {
  std::mt19937 random(5);
  for (int round = 0; round < 600; ++round) {
    const int n = 1 + random() % 30;
    const int m = 1 + random() % 30;
    T_Array_Save<T> old_elements(n, "old");
    T_Array_Save<T> new_elements(m, "new");
    T_Array_Save<Plain_line> old_lines(n, "old");
    T_Array_Save<Plain_line> new_lines(m, "new");
    auto add = [&](T_Array_Save<T>& elements, T_Array_Save<Plain_line>& lines) {
      // Even rounds draw from a few texts, so that runs of matches are long.
      const std::string& text = pool[random() % (round % 2 == 0 ? 4 : pool.size())];
      elements.Add_element(Element_with_text<T>(text), 1);
      lines.Add_element(new Plain_line(text), 1);
    };
    for (int i = 0; i < n; ++i) add(old_elements, old_lines);
    for (int i = 0; i < m; ++i) add(new_elements, new_lines);
    T_Compare<T, Int_Node> hashed_aligner;
    T_Compare<Plain_line, Int_Node> line_aligner;
    int32_t *hashed, *plain;
    hashed_aligner.Get_index_table(n, hashed);
    line_aligner.Get_index_table(n, plain);
    // Entries the alignment leaves alone keep what they held.
    for (int i = 0; i < n; ++i) hashed[i] = plain[i] = random() % 2 == 0 ? -1 : -2;
    // Some rounds bound the edits, up to a few either side of what is needed.
    const int bound = round % 3 == 0 ? static_cast<int>(random() % 60) : -1;
    int32_t hashed_pairs, plain_pairs;
    const int plain_result = line_aligner.Compare_Array_Bounded(
        kSw_sed_compare, 1, &old_lines, &new_lines, plain, 1, 0, bound, &plain_pairs);
    EXPECT_EQ(plain_result,
              hashed_aligner.Compare_Array_Bounded(kSw_sed_compare, 1, &old_elements, &new_elements,
                                                   hashed, 1, 0, bound, &hashed_pairs));
    if (plain_result == kCompare_over_bound) {
      hashed_aligner.Free_index_table(hashed);
      line_aligner.Free_index_table(plain);
      continue;
    }
    EXPECT_EQ(plain_pairs, hashed_pairs);
    EXPECT_EQ(std::vector<int32_t>(plain, plain + n), std::vector<int32_t>(hashed, hashed + n));
    hashed_aligner.Free_index_table(hashed);
    line_aligner.Free_index_table(plain);
  }
}

TEST(T_Compare, HashedComparisonAgreesWithCompare1) {
  // Texts with any byte values: zero bytes, lone lead bytes, control bytes;
  // short texts (coded exactly) next to long ones (hashed).
  Expect_hashing_agrees<Wk_Record>({"", std::string("\0", 1), std::string("a\0b", 3), "\x82",
                                    "\x82\xA0", "\x81", "\t\r\x7F", "abcdefgh", "abcdefgh1",
                                    "abcdefgi", std::string(23, 'z'), std::string(24, 'z')});
  Expect_hashing_agrees<Wk_Char>({"A", "B", std::string("\0", 1), "2\x82\xA0", "\x82\xA0",
                                  std::string("\0\0", 2), std::string("\0\0\0", 3), "AB", "ABC",
                                  "ABCD", ""});
}

// Every report of the searches it observes.
struct Recorded_progress final : Sed_progress {
  void Aligning(double part) override { reports.push_back(part); }
  std::vector<double> reports;
};

// Records that differ in many places: for the exact comparison, texts drawn
// from a few (long runs of equal records) and texts found on one side only
// (which the hashed comparison discards before its search); for the tolerant
// one, texts of random letters, some changed in one letter (still equal),
// some replaced, inserted or deleted.
void Fill_differing(int function, int count, T_Array_Save<Wk_Record>& old_array,
                    T_Array_Save<Wk_Record>& new_array) {
  std::mt19937 random(23);
  auto text = [&](const char* side, int i) {
    if (function == 1) {
      return random() % 5 == 0 ? side + std::to_string(i) : "line " + std::to_string(random() % 4);
    }
    std::string letters(8, ' ');
    for (char& c : letters) c = static_cast<char>('a' + random() % 4);
    return letters;
  };
  for (int i = 0; i < count; ++i) {
    const std::string old_text = text("old ", i);
    old_array.Add_element(Element_with_text<Wk_Record>(old_text), 1);
    std::string new_text = old_text;
    switch (random() % 10) {
      case 0:
        new_text[new_text.size() - 1] ^= 1;
        break;
      case 1:
        new_text = text("new ", i);
        break;
      case 2:
        new_array.Add_element(Element_with_text<Wk_Record>(text("new ", i)), 1);
        break;
      case 3:
        continue;  // deleted
    }
    new_array.Add_element(Element_with_text<Wk_Record>(new_text), 1);
  }
}

// An observer of the record alignment changes nothing and sees one search
// going forward (the alignments of characters that the tolerant comparison
// runs for each record pair report nothing).
TEST(T_Compare, ProgressObserverSeesOnlyTheRecordSearch) {
  for (const int function : {1, 101}) {
    const int count = function == 1 ? 6000 : 1500;
    T_Array_Save<Wk_Record> old_array(count, "old");
    T_Array_Save<Wk_Record> new_array(2 * count, "new");
    Fill_differing(function, count, old_array, new_array);
    T_Compare<Wk_Record, Int_Node> aligner;
    int32_t *plain, *observed;
    aligner.Get_index_table(count, plain);
    aligner.Get_index_table(count, observed);
    Recorded_progress progress;
    const int extra = function == 1 ? 0 : 1;
    EXPECT_EQ(
        aligner.Compare_Array(kSw_sed_compare, function, &old_array, &new_array, plain, 1, extra),
        aligner.Compare_Array(kSw_sed_compare, function, &old_array, &new_array, observed, 1, extra,
                              &progress));
    EXPECT_EQ(std::vector<int32_t>(plain, plain + count),
              std::vector<int32_t>(observed, observed + count));
    aligner.Free_index_table(plain);
    aligner.Free_index_table(observed);
    ASSERT_GE(progress.reports.size(), 2u) << function;
    double before = 0;
    for (const double part : progress.reports) {
      EXPECT_GE(part, before) << function;
      EXPECT_LE(part, 1) << function;
      before = part;
    }
    EXPECT_GT(progress.reports.back(), 0) << function;
  }
}

TEST(T_Compare, IndexTableStartsAtMinusTwo) {
  T_Compare<Letter, Int_Node> aligner;
  int32_t* table;
  aligner.Get_index_table(5, table);
  EXPECT_EQ(std::vector<int32_t>(5, -2), std::vector<int32_t>(table, table + 5));
  aligner.Free_index_table(table);
  aligner.Free_index_table(table);  // null is allowed
}

TEST(T_Compare, InverseTable) {
  T_Compare<Letter, Int_Node> aligner;
  const int32_t old_to_new[] = {0, -2, 1, -1};
  int32_t* new_to_old;
  aligner.Get_index_table(2, new_to_old);
  aligner.Make_index_new_to_old(4, 2, old_to_new, new_to_old);
  EXPECT_EQ((std::vector<int32_t>{0, 2}), std::vector<int32_t>(new_to_old, new_to_old + 2));
  aligner.Free_index_table(new_to_old);
}

TEST(T_Compare, CountIndexTable) {
  const std::string two_byte_then_a =
      "\x82\xA0"
      "A";
  const std::string a_then_lone_lead = "A\x82";
  const struct {
    int mode;
    std::vector<int32_t> table;
    std::string text;
    int count;
  } cases[] = {
      {1, {-2, -2, 0}, two_byte_then_a, 1},  // the unaligned double-byte character counts once
      {2, {-2, -2, 0}, two_byte_then_a, 2},  // bytes
      {3, {-2, -2, 0}, two_byte_then_a, 1},
      {3, {0, 1, -2}, two_byte_then_a, 1},  // the aligned double-byte character counts once
      {1, {0, 1, -1}, two_byte_then_a, 1},
      {1, {-2, -2}, a_then_lone_lead, 2},  // a lead byte at the end counts alone
      {3, {0, 1}, a_then_lone_lead, 2},
      {1,
       {-2, -2, -2},
       "\x81\x81"
       "A",
       2},  // the trail byte is passed over whatever it is
      {1, {}, "", 0},
  };
  T_Compare<Wk_Char, Int_Node> aligner;
  for (const auto& c : cases) {
    EXPECT_EQ(c.count, aligner.Count_index_table(c.mode, c.table.data(), c.text))
        << "mode " << c.mode << " " << ::testing::PrintToString(c.table);
  }
}

// Records of a large file pair: a shared sequence of lines from a small pool
// (so that many lines repeat), each side with edits and lines of its own that
// the other side lacks; `hole` leaves one old slot empty near the end.
struct Large_pair {
  T_Array_Save<Wk_Record> old_records{700000, "T old_x table "};
  T_Array_Save<Wk_Record> new_records{700000, "T new_y table "};

  explicit Large_pair(bool hole) {
    std::mt19937 random(7);
    const auto line = [&random] { return "line " + std::to_string(random() % 5000); };
    for (int i = 0; i < 600000; ++i) {
      const std::string text = line();
      const unsigned r = random() % 1000;
      if (r == 0) Add(old_records, "old only " + std::to_string(i));
      if (r == 1) Add(new_records, "new only " + std::to_string(i));
      if (r != 2) Add(old_records, text);
      if (r != 3) Add(new_records, r == 4 ? line() : text);
    }
    if (hole) old_records.Put_element(old_records.Get_index_last() + 2, new Wk_Record, 1);
  }
  static void Add(T_Array_Save<Wk_Record>& records, const std::string& text) {
    auto* record = new Wk_Record;
    record->data_record = text;
    records.Add_element(record, 1);
  }
};

// The codes of the records and the look-ups of the reduction run in parts on
// several threads for large arrays: the result is that of one thread, also
// when an empty slot in the last part sends the alignment the slow way.
TEST(T_Compare, ALargeAlignmentInPartsGivesTheTableOfOneThread) {
  for (const bool hole : {false, true}) {
    Large_pair pair(hole);
    std::vector<int32_t> tables[2];
    int results[2];
    for (int run = 0; run < 2; ++run) {
      Set_environment("VERGLA_THREADS", run == 0 ? "1" : "8");
      T_Compare<Wk_Record, Int_Node> aligner;
      tables[run].assign(static_cast<std::size_t>(pair.old_records.Get_limit_array()), -1);
      results[run] = aligner.Compare_Array(kSw_sed_compare, 1, &pair.old_records, &pair.new_records,
                                           tables[run].data(), 1, 0);
    }
    Unset_environment("VERGLA_THREADS");
    EXPECT_EQ(results[0], kCompare_differ) << hole;
    EXPECT_EQ(results[1], results[0]) << hole;
    EXPECT_TRUE(tables[1] == tables[0]) << hole;
  }
}

TEST(T_Compare_DeathTest, RefusedKinds) {
  Pair<Letter> pair("A", "A");
  EXPECT_EXIT(
      {
        Stdin_closed();
        pair.Compare(kSw_lcs_compare);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal("temparray2", "  SW_LCS_COMPARE mode 未対応  ;  ", false));
  EXPECT_EXIT(
      {
        Stdin_closed();
        pair.Compare(0);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal("temparray2", "  lk_1_function error  ;  0", false));
}

TEST(T_Compare_DeathTest, InverseEntryBeyondTheNewTable) {
  T_Compare<Letter, Int_Node> aligner;
  const int32_t old_to_new[] = {0, 2};
  int32_t new_to_old[2] = {-2, -2};
  EXPECT_EXIT(
      {
        Stdin_closed();
        aligner.Make_index_new_to_old(2, 2, old_to_new, new_to_old);
      },
      ::testing::ExitedWithCode(2),
      Stderr_is(" wkl_temp                   : 2\n lk_3_limit_new : 2\n* <temparray2> #  wkl_temp  "
                ">=  lk_3_limit_new   error    \n" +
                kPause_prompt));
}

TEST(T_Compare_DeathTest, IndexTableThatCannotBeAllocated) {
  T_Compare<Letter, Int_Node> aligner;
  int32_t* table = nullptr;
  EXPECT_EXIT(
      {
        Stdin_closed();
        aligner.Get_index_table(-1, table);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("temparray2", "  int getmain error  ;   lk_2_limit : -1", true));
}

TEST(T_Compare_DeathTest, UnknownCountMode) {
  T_Compare<Wk_Char, Int_Node> aligner;
  const int32_t table[] = {0};
  EXPECT_EXIT(
      {
        Stdin_closed();
        aligner.Count_index_table(4, table, "A");
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Is_fatal("temparray2", "  lk_1_function error  ;  4", false));
}

}  // namespace
