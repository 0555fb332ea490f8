/*
 * Checks how an operator character, a level and the trace file pointer, all globals, together
 * decide whether a numbered trace point is active. The tests set these globals through the
 * fixture's Select and then ask Is_trace_point_active; the first test asks with the start values
 * untouched.
 */
#include "common/debug_trace.h"

#include <gtest/gtest.h>

#include "base/file_basis.h"

namespace {

// The trace state is process-wide; every test restores the start values.
class Debug_trace : public ::testing::Test {
 protected:
  void TearDown() override {
    debug_info_op = ' ';
    debug_info_level = -1;
    p_file_debug = nullptr;
  }
  void Select(char op, int level) {
    debug_info_op = op;
    debug_info_level = level;
    // The file is never opened: a pointer that is not null is enough for a point to count as
    // active. It points into the fixture, so it must not outlive the test.
    p_file_debug = &file;
  }
  File_Basis file;
};

TEST_F(Debug_trace, NothingIsActiveAtStart) {
  EXPECT_EQ(debug_info_op, ' ');
  EXPECT_EQ(debug_info_level, -1);
  EXPECT_EQ(p_file_debug, nullptr);
  EXPECT_EQ(p_file_pass, nullptr);
  for (int k = 0; k <= 10; ++k) EXPECT_FALSE(Is_trace_point_active(k)) << k;
}

TEST_F(Debug_trace, OperatorComparesTheLevelWithThePoint) {
  Select('=', 8);
  EXPECT_TRUE(Is_trace_point_active(8));
  EXPECT_FALSE(Is_trace_point_active(7));
  EXPECT_FALSE(Is_trace_point_active(9));

  Select('>', 5);  // level 5 > k
  EXPECT_TRUE(Is_trace_point_active(4));
  EXPECT_TRUE(Is_trace_point_active(1));
  EXPECT_FALSE(Is_trace_point_active(5));
  EXPECT_FALSE(Is_trace_point_active(8));

  Select('<', 5);  // level 5 < k
  EXPECT_TRUE(Is_trace_point_active(8));
  EXPECT_TRUE(Is_trace_point_active(6));
  EXPECT_FALSE(Is_trace_point_active(5));
  EXPECT_FALSE(Is_trace_point_active(1));
}

TEST_F(Debug_trace, NoPointIsActiveWithoutTheTraceFile) {
  Select('=', 8);
  // Operator and level still match point 8, so only the null pointer can turn the answer to false.
  p_file_debug = nullptr;
  EXPECT_FALSE(Is_trace_point_active(8));
}

TEST_F(Debug_trace, AnUnknownOperatorSelectsNothing) {
  Select('!', 8);
  EXPECT_FALSE(Is_trace_point_active(8));
  Select(' ', 8);
  EXPECT_FALSE(Is_trace_point_active(8));
}

}  // namespace
