/*
 * Checks a pair of record ranges, one per file, against the two record counts, and hands out the
 * stored positions and lengths counted from 1 or from 0. Check_Relation tests both sides and
 * writes a group of warnings for each test that fails, closed by the range as it was given. The
 * accessors check nothing but their code, so their values are known to lie within the files only
 * after Check_Relation has found that the range fits. An unknown code is reported and the run goes
 * on.
 */
#include "compare/range_old_new_compare.h"

#include <iostream>
#include <string>

#include "base/diagnostics.h"
#include "common/warning.h"
#include "platform/held_output.h"

namespace {

constexpr int kCode_from_one = 1;
// With this code a position drops by one, so record 1 becomes index 0, while a length comes back
// as stored.
constexpr int kCode_from_zero = 999;

// An unknown accessor code: reported on standard error, the run goes on.
void Report_code_error(int line, int code) {
  // Flushed first, so that output already written appears ahead of the error when both streams
  // share a console.
  Console_stream(Standard_stream::output).flush();
  Console_stream(Standard_stream::error)
      << "* <" << kUnit_compare << "> " << line << ' '
      << "  lk_1_function error  ;  lk_1_function : " << code << '\n';
}

const char* const kOld_count_label = "                            Old File レコード数 ";
const char* const kNew_count_label = "                            New File レコード数 ";

// The line that closes every group: the range as it was given.
void Put_range_close(int line, const std::string& range_text) {
  // The line number is handed down from the caller's __LINE__, so the warning points at the test
  // that failed and not at this helper.
  warning_log.Put_Warning(2, kUnit_compare, line, " Range Old File 位置,長さ New File 位置,長さ",
                          range_text, kNo_value);
}

// A range side whose first record lies outside the file.
void Put_position_error(int line, const char* position_label, int32_t position,
                        const char* count_label, int32_t count, const std::string& range_text) {
  warning_log.Put_Warning(1, kUnit_compare, line,
                          " 範囲指定 位置エラー 指定データSkip              ", kNo_value,
                          kNo_value);
  warning_log.Put_Warning_Int(1, kUnit_compare, line, position_label, position, kNo_value);
  warning_log.Put_Warning_Int(1, kUnit_compare, line, count_label, count, kNo_value);
  Put_range_close(line, range_text);
}

// A range side that runs past the last record of the file.
void Put_length_error(int line, const char* position_label, int32_t position, int32_t length,
                      const char* count_label, int32_t count, const std::string& range_text) {
  warning_log.Put_Warning(1, kUnit_compare, line,
                          " 位置 + 長さ > レコード数　エラー 指定データSkip              ",
                          kNo_value, kNo_value);
  warning_log.Put_Warning_Int(1, kUnit_compare, line, position_label, position, kNo_value);
  // The length is printed as stored, so a range that runs to the end of the file shows 0 here.
  warning_log.Put_Warning_Int(1, kUnit_compare, line,
                              "                                   指定行数     ", length,
                              kNo_value);
  warning_log.Put_Warning_Int(1, kUnit_compare, line, count_label, count, kNo_value);
  Put_range_close(line, range_text);
}

}  // namespace

// Inside the parentheses each name means the parameter, not the member. The members stand in their
// declared order, new before old, while the parameters come old first.
Range_Old_New_Compare::Range_Old_New_Compare(int32_t pos_old, int32_t len_old, int32_t pos_new,
                                             int32_t len_new)
    : pos_new(pos_new), pos_old(pos_old), len_new(len_new), len_old(len_old) {}

int Range_Old_New_Compare::Check_Relation(int function, const int32_t* count_old,
                                          const int32_t* count_new, int /*position*/) {
  if (function != 1) {
    Report_code_error(__LINE__, function);
    return 2;
  }
  // Both counts are dereferenced by the tests below, so a null one must not get past this point.
  if (count_old == nullptr) {
    (Fatal(kUnit_compare, __LINE__)
     << "  lk_p2_void NULL error  ;  lk_p2_void : " << static_cast<const void*>(count_old))
        .Exit(kExit_structure);
  }
  if (count_new == nullptr) {
    (Fatal(kUnit_compare, __LINE__)
     << "  lk_p3_void NULL error  ;  lk_p3_void : " << static_cast<const void*>(count_new))
        .Exit(kExit_structure);
  }

  const std::string range_text = "RANGE_OLD_NEW : " + std::to_string(pos_old) + " : " +
                                 std::to_string(len_old) + " : " + std::to_string(pos_new) + " : " +
                                 std::to_string(len_new);
  // 64-bit sums: positions and lengths may each be as large as int32 allows.
  const int64_t last_old = int64_t{pos_old} + (len_old == 0 ? 1 : len_old) - 1;
  // A length of 0 counts as one record here, so that only the first record has to exist: position
  // 5 with length 3 ends at 7, with length 0 at 5.
  const int64_t last_new = int64_t{pos_new} + (len_new == 0 ? 1 : len_new) - 1;
  // Starts as "fits"; a failed test sets 1 and the rest still run, so one call reports every
  // problem of both sides.
  int result = 2;

  // A position of 0 would start before the first record; it is a position
  // error like a position beyond the last record.
  if (*count_old < pos_old || pos_old < 1) {
    Put_position_error(__LINE__, "                                   　指定行位置 ", pos_old,
                       kOld_count_label, *count_old, range_text);
    result = 1;
  }
  if (*count_new < pos_new || pos_new < 1) {
    Put_position_error(__LINE__, "                                  　 指定行位置 ", pos_new,
                       kNew_count_label, *count_new, range_text);
    result = 1;
  }
  // A start beyond the end usually fails here too: with 10 records, position 12 and length 0 give
  // a last record of 12, and both groups are written. Position 0 with length 5 ends at 4 and gets
  // only the position error.
  if (*count_old < last_old) {
    Put_length_error(__LINE__, "                                   指定行位置 ", pos_old, len_old,
                     kOld_count_label, *count_old, range_text);
    result = 1;
  }
  if (*count_new < last_new) {
    Put_length_error(__LINE__, "                                   指定行位置   ", pos_new, len_new,
                     kNew_count_label, *count_new, range_text);
    result = 1;
  }
  return result;
}

int32_t Range_Old_New_Compare::Get_pos_old(int code) const {
  if (code == kCode_from_one) return pos_old;
  if (code == kCode_from_zero) return pos_old - 1;
  Report_code_error(__LINE__, code);
  return pos_old;
}

int32_t Range_Old_New_Compare::Get_pos_new(int code) const {
  if (code == kCode_from_one) return pos_new;
  if (code == kCode_from_zero) return pos_new - 1;
  Report_code_error(__LINE__, code);
  return pos_new;
}

int32_t Range_Old_New_Compare::Get_len_old(int code, int32_t count) const {
  // With 10 records, position 4 and length 0 give 10 - 4 + 1 = 7, the records 4 to 10.
  if (code == kCode_from_one) return len_old == 0 ? count - pos_old + 1 : len_old;
  // A stored 0 is passed on unresolved and count is ignored, so the caller has to treat 0 as "up
  // to the last record".
  if (code == kCode_from_zero) return len_old;
  Report_code_error(__LINE__, code);
  return 0;
}

// Works as on the old side, but count has to be the record count of the new file, since the rest
// is measured from pos_new.
int32_t Range_Old_New_Compare::Get_len_new(int code, int32_t count) const {
  if (code == kCode_from_one) return len_new == 0 ? count - pos_new + 1 : len_new;
  if (code == kCode_from_zero) return len_new;
  Report_code_error(__LINE__, code);
  return 0;
}
