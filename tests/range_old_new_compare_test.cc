/*
 * Two record ranges, each a position and a length for an old and a new file, are checked against
 * the record counts of those files. Check_Relation returns 2 when both fit and 1 when a test
 * fails, and warning_log then holds one group of lines per failed test, in the order old position,
 * new position, old length, new length. The log outlives a test, so the fixture empties it before
 * and after each one.
 */
#include "compare/range_old_new_compare.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/warning.h"
#include "test_support.h"
#include "warning_lines.h"

namespace {

const std::string kUnit = "compare";
const std::string kClose = " Range Old File 位置,長さ New File 位置,長さ";
const std::string kOld_count = "                            Old File レコード数 ";
const std::string kNew_count = "                            New File レコード数 ";
const std::string kLength = "                                   指定行数     ";

class Range_check : public ::testing::Test {
 protected:
  void SetUp() override { warning_log.Discard_lines(); }
  void TearDown() override { warning_log.Discard_lines(); }

  int Check(Range_Old_New_Compare& range, int32_t count_old, int32_t count_new) {
    return range.Check_Relation(1, &count_old, &count_new, 1);
  }
};

std::vector<std::string> Old_position_error(int32_t pos, int32_t count, const std::string& range) {
  return {Warn(kUnit, " 範囲指定 位置エラー 指定データSkip              "),
          Warn(kUnit, "                                   　指定行位置 ", std::to_string(pos)),
          Warn(kUnit, kOld_count, std::to_string(count)), Warn(kUnit, kClose, range), ""};
}

// The position label is not the old side's: its full-width space stands one column earlier and an
// ordinary space follows. The texts must agree to the character, so the two builders cannot share
// that line.
std::vector<std::string> New_position_error(int32_t pos, int32_t count, const std::string& range) {
  return {Warn(kUnit, " 範囲指定 位置エラー 指定データSkip              "),
          Warn(kUnit, "                                  　 指定行位置 ", std::to_string(pos)),
          Warn(kUnit, kNew_count, std::to_string(count)), Warn(kUnit, kClose, range), ""};
}

// `len` is the length as given to the constructor, so an open range is reported with 0 and not
// with a length worked out from the count.
std::vector<std::string> Old_length_error(int32_t pos, int32_t len, int32_t count,
                                          const std::string& range) {
  return {Warn(kUnit, " 位置 + 長さ > レコード数　エラー 指定データSkip              "),
          Warn(kUnit, "                                   指定行位置 ", std::to_string(pos)),
          Warn(kUnit, kLength, std::to_string(len)),
          Warn(kUnit, kOld_count, std::to_string(count)),
          Warn(kUnit, kClose, range),
          ""};
}

std::vector<std::string> New_length_error(int32_t pos, int32_t len, int32_t count,
                                          const std::string& range) {
  return {Warn(kUnit, " 位置 + 長さ > レコード数　エラー 指定データSkip              "),
          Warn(kUnit, "                                   指定行位置   ", std::to_string(pos)),
          Warn(kUnit, kLength, std::to_string(len)),
          Warn(kUnit, kNew_count, std::to_string(count)),
          Warn(kUnit, kClose, range),
          ""};
}

TEST_F(Range_check, OpenRangesThatFit) {
  Range_Old_New_Compare range(10, 0, 12, 0);
  EXPECT_EQ(Check(range, 20, 30), 2);
  EXPECT_TRUE(Same_warnings({}));
  // Old records 10 to 20, new records 12 to 30.
  EXPECT_EQ(range.Get_pos_old(1), 10);
  // Length 0 leaves the range open to the last record, so the count decides: 20 - 10 + 1 = 11, and
  // 30 - 12 + 1 = 19 on the new side.
  EXPECT_EQ(range.Get_len_old(1, 20), 11);
  EXPECT_EQ(range.Get_pos_new(1), 12);
  EXPECT_EQ(range.Get_len_new(1, 30), 19);
}

// A range ends at position + length - 1: 20 + 1 - 1 = 20 still fits 20 records, although the plain
// sum 21 exceeds the count.
TEST_F(Range_check, RangesOnTheEdge) {
  Range_Old_New_Compare last(20, 1, 30, 1);
  EXPECT_EQ(Check(last, 20, 30), 2);
  Range_Old_New_Compare whole(1, 20, 1, 30);
  EXPECT_EQ(Check(whole, 20, 30), 2);
  EXPECT_TRUE(Same_warnings({}));
}

// A failed position does not stop the length tests, so four groups are due. Old records 21 to 25
// pass the end at 20, and the open new range fails on length too because it starts past record 30.
TEST_F(Range_check, EveryFailingTestWritesItsGroup) {
  const std::string text = "RANGE_OLD_NEW : 21 : 5 : 31 : 0";
  Range_Old_New_Compare range(21, 5, 31, 0);
  EXPECT_EQ(Check(range, 20, 30), 1);
  EXPECT_TRUE(
      Same_warnings(Lines({Old_position_error(21, 20, text), New_position_error(31, 30, text),
                           Old_length_error(21, 5, 20, text), New_length_error(31, 0, 30, text)})));
}

TEST_F(Range_check, LengthPastTheEndOnOneSide) {
  const std::string text = "RANGE_OLD_NEW : 1 : 10 : 5 : 27";
  Range_Old_New_Compare range(1, 10, 5, 27);
  EXPECT_EQ(Check(range, 10, 30), 1);
  EXPECT_TRUE(Same_warnings(New_length_error(5, 27, 30, text)));
}

// Positions count from 1, so 0 fails on both sides, yet the lengths pass: 0 + 3 - 1 = 2 lies
// within 30.
TEST_F(Range_check, PositionZeroIsAPositionError) {
  const std::string text = "RANGE_OLD_NEW : 0 : 0 : 0 : 3";
  Range_Old_New_Compare range(0, 0, 0, 3);
  EXPECT_EQ(Check(range, 20, 30), 1);
  EXPECT_TRUE(
      Same_warnings(Lines({Old_position_error(0, 20, text), New_position_error(0, 30, text)})));
}

// Position plus length does not fit in 32 bits here, and a sum wrapped to a negative number would
// pass as smaller than 5. Old position 1 is valid, which leaves three groups.
TEST_F(Range_check, LargestNumbersDoNotWrapAround) {
  const std::string text = "RANGE_OLD_NEW : 1 : 2147483647 : 2147483647 : 2147483647";
  Range_Old_New_Compare range(1, 2147483647, 2147483647, 2147483647);
  EXPECT_EQ(Check(range, 5, 5), 1);
  EXPECT_TRUE(Same_warnings(
      Lines({New_position_error(2147483647, 5, text), Old_length_error(1, 2147483647, 5, text),
             New_length_error(2147483647, 2147483647, 5, text)})));
}

TEST_F(Range_check, EmptyFilesFitNoRange) {
  const std::string text = "RANGE_OLD_NEW : 1 : 0 : 1 : 0";
  Range_Old_New_Compare range(1, 0, 1, 0);
  EXPECT_EQ(Check(range, 0, 1), 1);
  EXPECT_TRUE(
      Same_warnings(Lines({Old_position_error(1, 0, text), Old_length_error(1, 0, 0, text)})));
}

// Code 999 gives the position counted from zero (3 becomes 2) and the length as stored, where code
// 1 works an open length out: 9 - 5 + 1 = 5 against 0.
TEST_F(Range_check, AccessorCodes) {
  Range_Old_New_Compare range(3, 4, 5, 0);
  EXPECT_EQ(range.Get_pos_old(999), 2);
  EXPECT_EQ(range.Get_pos_new(999), 4);
  EXPECT_EQ(range.Get_len_old(1, 100), 4);
  EXPECT_EQ(range.Get_len_old(999, 100), 4);
  EXPECT_EQ(range.Get_len_new(1, 9), 5);
  EXPECT_EQ(range.Get_len_new(999, 9), 0);
  Range_Old_New_Compare unset;
  EXPECT_EQ(unset.Get_pos_old(1), 0);
  EXPECT_EQ(unset.Get_len_new(999, 7), 0);
}

// An unknown code is reported on standard error, not in the warning log, and the call still
// returns: the plain position, or 0 for a length. Both ranges fit 10 records, so 2 is expected at
// the end.
TEST_F(Range_check, UnknownCodesAreReportedAndTheRunGoesOn) {
  Range_Old_New_Compare range(3, 4, 5, 6);
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(range.Get_pos_old(2), 3);
  EXPECT_EQ(range.Get_pos_new(0), 5);
  EXPECT_EQ(range.Get_len_old(998, 10), 0);
  EXPECT_EQ(range.Get_len_new(-1, 10), 0);
  int32_t count = 10;
  EXPECT_EQ(range.Check_Relation(2, &count, &count, 1), 2);
  const std::string errors = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(Matches_with_line("* <compare> @LINE@   lk_1_function error  ;  lk_1_function : 2\n"
                                "* <compare> @LINE@   lk_1_function error  ;  lk_1_function : 0\n"
                                "* <compare> @LINE@   lk_1_function error  ;  lk_1_function : 998\n"
                                "* <compare> @LINE@   lk_1_function error  ;  lk_1_function : -1\n"
                                "* <compare> @LINE@   lk_1_function error  ;  lk_1_function : 2\n")
                  .Matches(errors))
      << errors;
  EXPECT_TRUE(Same_warnings({}));
}

// EXPECT_EXIT runs its block in a child process, so the test run survives the exit. Each count is
// left out in a call of its own, since the first failure ends the process.
TEST(Range_check_fatal, MissingCountsEndTheProcessWithoutPause) {
  Range_Old_New_Compare range(1, 0, 1, 0);
  int32_t count = 5;
  EXPECT_EXIT(
      {
        Stdin_closed();
        range.Check_Relation(1, nullptr, &count, 1);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Matches_with_line("* <compare> @LINE@   lk_p2_void NULL error  ;  lk_p2_void : 0\n"));
  EXPECT_EXIT(
      {
        Stdin_closed();
        range.Check_Relation(1, &count, nullptr, 1);
      },
      ::testing::ExitedWithCode(kExit_minus_one),
      Matches_with_line("* <compare> @LINE@   lk_p3_void NULL error  ;  lk_p3_void : 0\n"));
}

}  // namespace
