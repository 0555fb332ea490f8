/*
 * Exercises two small list nodes, Int_Pair (a start and a length) and Int_Node (one value),
 * through construction, comparison, printing and range complement. The comparison and complement
 * tests run from tables of cases. Printing is checked by capturing stdout while a node writes to a
 * File_Basis that was never opened. Complement reads a list of covered ranges, appends the gaps to
 * a second list and uses the pair it is called on as its working copy. Unknown function codes and
 * bad arguments must end the process with exit code 2, so they run as death tests.
 */
#include "containers/int_pair.h"

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "containers/int_node.h"
#include "containers/t_list.h"
#include "tests/test_support.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Takes the list by non-const reference because Get_first and Get_next move a position kept in the
// list itself. A null pointer ends the walk, so an empty list gives an empty vector.
Ranges Of(T_List<Int_Pair>& list) {
  Ranges ranges;
  for (Int_Pair* r = list.Get_first(); r != nullptr; r = list.Get_next()) {
    ranges.emplace_back(r->Get_pos0(), r->Get_len());
  }
  return ranges;
}

// What `print` writes to a fresh console-mode record file.
template <class Print>
std::string Console_output(Print print) {
  File_Basis console;
  ::testing::internal::CaptureStdout();
  // The capture has to start before this call and be read after it, or the text would reach the
  // real stdout.
  print(console);
  return ::testing::internal::GetCapturedStdout();
}

TEST(Small_nodes, StartAtZero) {
  const Int_Pair pair;
  EXPECT_EQ(pair.Get_pos0(), 0);
  EXPECT_EQ(pair.Get_len(), 0);
  EXPECT_EQ(pair.node_mark, 0);
  EXPECT_EQ(pair.sw_error, 0);
  const Int_Node node;
  EXPECT_EQ(node.Get_value(), 0);
  EXPECT_EQ(node.sw_error, 0);
}

TEST(Int_Pair, Compare1) {
  // The results are 1 for less, 2 for equal and 3 for greater. Function 1 compares positions first
  // and lengths only on a tie, so (2,9) is less than (3,1). Function 11 looks at the position
  // alone and function 12 at the length alone.
  const struct {
    int function;
    std::pair<int, int> self, other;
    int expected;
  } cases[] = {
      {1, {3, 5}, {3, 7}, 1},
      {1, {3, 7}, {3, 5}, 3},
      {1, {3, 5}, {3, 5}, 2},
      {1, {2, 9}, {3, 1}, 1},
      {1, {4, 1}, {3, 9}, 3},
      // 4 when the other range starts before this one or is longer.
      {2, {3, 5}, {2, 5}, 4},
      {2, {3, 5}, {3, 6}, 4},
      {2, {3, 5}, {3, 5}, 2},
      {2, {3, 5}, {4, 1}, 2},
      {11, {3, 5}, {3, 9}, 2},
      {11, {2, 9}, {3, 1}, 1},
      {11, {4, 0}, {3, 0}, 3},
      {12, {9, 5}, {1, 5}, 2},
      {12, {1, 4}, {1, 5}, 1},
      {12, {1, 6}, {1, 5}, 3},
  };
  for (const auto& c : cases) {
    const Int_Pair self(c.self.first, c.self.second);
    const Int_Pair other(c.other.first, c.other.second);
    EXPECT_EQ(self.compare1(c.function, other), c.expected)
        << c.function << " (" << c.self.first << "," << c.self.second << ") (" << c.other.first
        << "," << c.other.second << ")";
  }
}

TEST(Int_Pair, Print1WritesPositionAndLength) {
  Int_Pair pair(12, 3);
  EXPECT_EQ(Console_output([&](File_Basis& f) { pair.Print1(1, f); }), "12\t : \t3\n");
  // The longer overload takes extra arguments, which must leave the printed text as it is.
  EXPECT_EQ(Console_output([&](File_Basis& f) { pair.Print1(1, f, 4, nullptr, nullptr, 9, 0); }),
            "12\t : \t3\n");
}

TEST(Int_Node, Print1WritesTheValueOrSevenSpaces) {
  Int_Node node(-42);
  EXPECT_EQ(Console_output([&](File_Basis& f) { node.Print1(1, f); }), "-42\n");
  // Code 255 hides the value: the node still holds -42, yet only blanks and the line end come out.
  EXPECT_EQ(Console_output([&](File_Basis& f) { node.Print1(255, f); }), "       \n");
  node.Set_value(7);
  EXPECT_EQ(Console_output([&](File_Basis& f) { node.Print1(1, f, 2, nullptr, nullptr, 1, 0); }),
            "7\n");
}

// Ranges are pairs of start and length, not start and end. The span begins at pos_begin and holds
// len_total positions, so 1 and 6 mean positions 1 to 6.
struct Complement_case {
  Ranges covered;
  int pos_begin;
  int len_total;
  Ranges expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Complement_case. Failure messages then show the ranges instead of raw bytes.
void PrintTo(const Complement_case& c, std::ostream* os) {
  *os << "covered";
  for (const auto& [pos0, len] : c.covered) *os << " (" << pos0 << "," << len << ")";
  *os << " over " << c.pos_begin << "+" << c.len_total;
}

class Complement : public ::testing::TestWithParam<Complement_case> {};

TEST_P(Complement, EmitsTheUncoveredPartsInOrder) {
  const Complement_case& c = GetParam();
  T_List_Save<Int_Pair> covered("covered");
  for (const auto& [pos0, len] : c.covered) covered.Add_copy(Int_Pair(pos0, len));
  T_List_Save<Int_Pair> out;
  out.Add_copy(Int_Pair(99, 1));  // what is already there stays in front
  // No case yields a range of (-5,-5), so a staging pair that was never written can be told from
  // one that was.
  Int_Pair staging(-5, -5);
  staging.Complement(1, &covered, &out, c.pos_begin, c.len_total);

  Ranges expected{{99, 1}};
  expected.insert(expected.end(), c.expected.begin(), c.expected.end());
  EXPECT_EQ(Of(out), expected);
  EXPECT_EQ(Of(covered), c.covered);  // the covered list keeps its order
  // The call leaves the last range it emitted in the staging pair. When the span is fully covered,
  // as with (0,10) over 0+10, nothing is emitted and the pair keeps its starting values.
  const std::pair<int, int> last = c.expected.empty() ? std::pair{-5, -5} : c.expected.back();
  EXPECT_EQ(std::pair(staging.Get_pos0(), staging.Get_len()), last);
}

// Worked case: (6,2), (1,2) and (2,3) cover positions 6 to 7, 1 to 2 and 2 to 4. Together they
// leave 0, 5 and 8 to 9 of the span 0 to 9, which gives (0,1), (5,1) and (8,2).
INSTANTIATE_TEST_SUITE_P(
    Cases, Complement,
    ::testing::Values(Complement_case{{{2, 3}}, 0, 10, {{0, 2}, {5, 5}}},
                      Complement_case{{{0, 4}, {2, 2}, {8, 2}}, 0, 10, {{4, 4}}},
                      Complement_case{{}, 0, 7, {{0, 7}}}, Complement_case{{{0, 10}}, 0, 10, {}},
                      // Unsorted and overlapping covered ranges.
                      Complement_case{{{6, 2}, {1, 2}, {2, 3}}, 0, 10, {{0, 1}, {5, 1}, {8, 2}}},
                      Complement_case{{{3, 1}, {3, 1}}, 0, 5, {{0, 3}, {4, 1}}},
                      // 1-based span.
                      Complement_case{{{1, 2}, {5, 1}}, 1, 6, {{3, 2}, {6, 1}}},
                      Complement_case{{}, 1, 1, {{1, 1}}},
                      // A covered range past the end leaves no tail.
                      Complement_case{{{2, 20}}, 0, 10, {{0, 2}}}));

// A null covered list counts as nothing covered, unlike a null target list, which is fatal.
TEST(Complement, WithoutCoveredListEmitsTheWholeSpan) {
  T_List_Save<Int_Pair> out;
  Int_Pair staging;
  staging.Complement(1, nullptr, &out, 0, 4);
  EXPECT_EQ(Of(out), (Ranges{{0, 4}}));
}

// GoogleTest runs suites whose names end in DeathTest before the others, so the suffix matters.
class Small_nodes_DeathTest : public ::testing::Test {
 protected:
  T_List_Save<Int_Pair> out;
  Int_Pair pair{1, 2};
  Int_Node node{3};
  File_Basis console;
};

// The comma expression runs Stdin_closed before the call, inside the child process that
// EXPECT_EXIT starts, so the test process keeps its own state.
TEST_F(Small_nodes_DeathTest, UnknownFunctionCodesAreFatal) {
  EXPECT_EXIT((Stdin_closed(), pair.compare1(3, pair)), ::testing::ExitedWithCode(2),
              Is_fatal("common1v02", " compare function no エラー   lk_1_function : 3", true));
  EXPECT_EXIT((Stdin_closed(), pair.Print1(2, console)), ::testing::ExitedWithCode(2),
              Is_fatal("common1v02", " print1 no エラー   lk_1_function : 2", true));
  EXPECT_EXIT((Stdin_closed(), node.Print1(0, console)), ::testing::ExitedWithCode(2),
              Is_fatal("common1v02", "  print no エラー   lk_1_function : 0", true));
  // Complement tells two bad codes apart: 2 is reported as not coded and 0 as no such function.
  EXPECT_EXIT(
      (Stdin_closed(), pair.Complement(2, nullptr, &out, 0, 1)), ::testing::ExitedWithCode(2),
      Is_fatal("common1v02", "  未コーディング　error lk_1_function :   lk_1_function : 2", true));
  EXPECT_EXIT((Stdin_closed(), pair.Complement(0, nullptr, &out, 0, 1)),
              ::testing::ExitedWithCode(2),
              Is_fatal("common1v02",
                       "  lk_1_function no エラー 　lk_1_function　:   lk_1_function : 0", true));
}

TEST_F(Small_nodes_DeathTest, ComplementChecksItsArguments) {
  EXPECT_EXIT((Stdin_closed(), pair.Complement(1, nullptr, nullptr, 0, 1)),
              ::testing::ExitedWithCode(2),
              Matches_with_line("* <common1v02> @LINE@   lk_p3_Int_Pair_T_List_to　NULL エラー   , "
                                "lk_p3_Int_Pair_T_List_to :  lk_p3_Int_Pair_T_List_to : 0\n" +
                                kPause_prompt));
  // Only 0 and 1 are accepted as the first position, so -1 and 2 are the nearest values outside on
  // either side.
  for (int pos_begin : {-1, 2}) {
    EXPECT_EXIT((Stdin_closed(), pair.Complement(1, nullptr, &out, pos_begin, 1)),
                ::testing::ExitedWithCode(2),
                Is_fatal("common1v02",
                         " BEGIN　error not 0 and 1 , lk_4_pos_begin :  lk_4_pos_begin : " +
                             std::to_string(pos_begin),
                         true));
  }
  // A length of 0 is refused as well as a negative one, so the shortest span is 1.
  for (int len_total : {0, -4}) {
    EXPECT_EXIT((Stdin_closed(), pair.Complement(1, nullptr, &out, 0, len_total)),
                ::testing::ExitedWithCode(2),
                Is_fatal("common1v02",
                         " LENGTH　 <= 0 エラー  lk_5_len : " + std::to_string(len_total), true));
  }
}

}  // namespace
