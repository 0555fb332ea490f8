/*
 * Pins down what the virtual slots of Node_Basis do when a descendant does not override them: they
 * write a notice naming the slot and then return a fixed value, pause or exit. Slots that simply
 * return are run from a table with standard output captured; those that pause or exit run in child
 * processes, where the exit code and standard error are compared. Two small descendants serve the
 * tests, one with no overrides and one that logs its C_Init and C_End calls.
 */
#include "containers/node_basis.h"

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "tests/test_support.h"

namespace {

// A descendant that overrides nothing, so every slot answers with the base.
class Bare final : public Node_Basis {};

// A descendant that records the order of its C_Init and C_End calls.
class Traced final : public Node_Basis {
 public:
  // The calls member is already constructed when this body runs, so the log holds one C_Init from
  // the start.
  Traced() { C_Init(); }
  void C_Init() override { calls.push_back("C_Init"); }
  void C_End() override { calls.push_back("C_End"); }
  std::vector<std::string> calls;
};

std::string Class_notice(const std::string& name) {
  return " class Node_Basis のdummy 関数が呼ばれた。" + name +
         " 該当クラスの関数をコーディングする必要がある。\n";
}

// This form leaves out the class name. In the table its slots also write a second line with their
// own name.
std::string Slot_notice(const std::string& name) {
  return " dummy 関数が呼ばれた。" + name + " 該当クラスの関数をコーディングする必要がある。\n";
}

// The call wrapper gives all slots one signature; slots without a result return 0 there, so
// expected_result says something only for the others.
struct Slot_case {
  const char* name;
  std::function<int(Node_Basis&, File_Basis&)> call;
  std::string expected_stdout;
  int expected_result;
};

TEST(Node_Basis, BaseSlotsThatReturnWriteTheirNoticeToStandardOutput) {
  const Slot_case cases[] = {
      {"C_Init",
       [](Node_Basis& n, File_Basis&) {
         n.C_Init();
         return 0;
       },
       Class_notice("C_Init"), 0},
      {"C_End",
       [](Node_Basis& n, File_Basis&) {
         n.C_End();
         return 0;
       },
       Class_notice("C_End"), 0},
      {"Array_Process1",
       [](Node_Basis& n, File_Basis&) {
         n.Array_Process1();
         return 0;
       },
       Class_notice("Array_Process1"), 0},
      {"Compare1", [](Node_Basis& n, File_Basis&) { return n.Compare1(1, &n); },
       Class_notice("Compare1"), 0},
      {"Get_index", [](Node_Basis& n, File_Basis&) { return n.Get_index(1); },
       Class_notice("Get_index"), 0},
      {"Get_info", [](Node_Basis& n, File_Basis&) { return n.Get_info(1); },
       Class_notice("Get_info"), 0},
      {"Linkx",
       [](Node_Basis& n, File_Basis&) {
         n.Linkx();
         return 0;
       },
       Class_notice("Linkx"), 0},
      {"Print_Flow",
       [](Node_Basis& n, File_Basis& f) {
         n.Print_Flow(1, f);
         return 0;
       },
       Class_notice("Print_Flow"), 0},
      {"Print_Flow_Header",
       [](Node_Basis& n, File_Basis& f) {
         n.Print_Flow_Header(1, f);
         return 0;
       },
       Class_notice("Print_Flow_Header"), 0},
      {"Put_Data",
       [](Node_Basis& n, File_Basis& f) {
         n.Put_Data(1, f);
         return 0;
       },
       Slot_notice("Put_Data") + "  Put_Data \n", 0},
      {"Inq_Put", [](Node_Basis& n, File_Basis&) { return n.Inq_Put(1); },
       Slot_notice("Inq_Put") + " Inq_Put \n", 0},
      {"Set_from_self",
       [](Node_Basis& n, File_Basis&) { return n.Set_from_self(1, &n, &n, nullptr, 0, 1, "x"); },
       Slot_notice("Set_from_self") + "  Set_from_self  \n", 1},
      {"Print1_Header",
       [](Node_Basis& n, File_Basis& f) {
         n.Print1_Header(1, f, nullptr);
         return 0;
       },
       Class_notice("Print1_Header"), 0},
  };
  Bare bare;
  File_Basis console;
  for (const Slot_case& c : cases) {
    ::testing::internal::CaptureStdout();
    // The call has to stand between starting and reading the capture, and the result is kept so
    // that a failed check cannot print into the captured text.
    const int result = c.call(bare, console);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.expected_stdout) << c.name;
    EXPECT_EQ(result, c.expected_result) << c.name;
  }
}

// Bare declares no constructor, so the zeros can only come from the base.
TEST(Node_Basis, MembersAreZeroAfterConstruction) {
  Bare bare;
  EXPECT_EQ(bare.node_mark, 0);
  EXPECT_EQ(bare.sw_error, 0);
}

TEST(Node_Basis, ResetForReuseClearsTheMarkThenEndsAndInitialises) {
  Traced traced;
  traced.node_mark = 7;
  traced.sw_error = 1;
  // Removes the C_Init logged by the constructor; otherwise the list would hold three calls
  // instead of the two made by Reset_for_reuse.
  traced.calls.clear();
  traced.Reset_for_reuse();
  EXPECT_EQ(traced.node_mark, 0);
  EXPECT_EQ(traced.calls, (std::vector<std::string>{"C_End", "C_Init"}));
}

using Node_Basis_DeathTest = ::testing::Test;

// EXPECT_EXIT looks only at standard error, so the notice is redirected there. Eq compares the
// whole text, which proves that no pause prompt follows.
TEST(Node_Basis_DeathTest, SetFromRecordExitsWithTwoWithoutPause) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Stdout_to_stderr();
        Bare bare;
        File_Basis console;
        bare.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "record");
      },
      ::testing::ExitedWithCode(2), ::testing::Eq(Class_notice("Set_from_record")));
}

// The return value cannot leave the child process directly, so it is turned into the exit code: 0
// if Check_Relation returned 1, otherwise 1.
TEST(Node_Basis_DeathTest, CheckRelationPausesThenReturnsOne) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Stdout_to_stderr();
        Bare bare;
        const int32_t counts[1] = {0};
        std::exit(bare.Check_Relation(1, counts, counts, 0) == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(Class_notice("Check_Relation") + kPause_prompt));
}

// Standard output is not redirected here, so the match itself shows that this notice goes to
// standard error.
TEST(Node_Basis_DeathTest, UpdateDataWritesToStandardErrorThenPausesAndReturnsZero) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Bare bare;
        std::exit(bare.Update_data(1) == 0 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), ::testing::Eq(Slot_notice("Update_data") + kPause_prompt));
}

}  // namespace
