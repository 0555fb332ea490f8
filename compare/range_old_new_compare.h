// One line range of a comparison block (RANGE_OLD_NEW): the first record and
// the number of records to compare on the old and on the new side.
//
// The block reader creates it; the comparison driver checks it against the
// record counts of the two files (Check_Relation) and opens windows onto the
// record arrays from its accessors; the result report prints it.
#pragma once

#include <cstdint>

#include "containers/node_basis.h"

class Range_Old_New_Compare final : public Node_Basis {
 public:
  Range_Old_New_Compare() = default;
  // Positions count from 1; a length of 0 means up to the last record.
  Range_Old_New_Compare(int32_t pos_old, int32_t len_old, int32_t pos_new, int32_t len_new);

  // Code 1: 1 = the range does not fit files of these record counts (warnings
  // written), 2 = it fits. `position` is the range's place in its list, from 1.
  int Check_Relation(int function, const int32_t* count_old, const int32_t* count_new,
                     int position) override;

  // Code 1: the first record counted from 1; code 999: counted from 0.
  int32_t Get_pos_old(int code) const;
  int32_t Get_pos_new(int code) const;
  // Code 1: the length, a length of 0 resolved against `count` (the rest of
  // the file); code 999: the stored length.
  int32_t Get_len_old(int code, int32_t count) const;
  int32_t Get_len_new(int code, int32_t count) const;

 private:
  int32_t pos_new = 0;
  int32_t pos_old = 0;
  int32_t len_new = 0;
  int32_t len_old = 0;
};
