// T_Array_Virtual: a window onto a contiguous run of another array's slots.
//
// Restricts a comparison to a line range (or a stretch of a record) without
// copying: the window shares the base's slot table and owns neither slots nor
// elements. Its counts and indices are window-relative; window slot i is base
// slot Get_index1_begin() - 1 + i.
#pragma once

#include <string>

#include "base/diagnostics.h"
#include "containers/t_array.h"

template <class T>
class T_Array_Virtual : public T_Array<T> {
 public:
  // A window of `len_array` slots from 0-based slot `index0_begin` of `base`.
  // A window reaching outside the base's table, or more than one slot past its
  // elements, is fatal.
  T_Array_Virtual(T_Array<T>& base, int index0_begin, int len_array)
      : T_Array<T>(base.name_array + " virtual") {
    if (index0_begin < 0 || index0_begin > base.limit_array) {
      (Fatal(kUnit_array, __LINE__) << "  lk_2_index0_begin >  lk_p1_T_Array->limit_array ERROR;  "
                                    << "\n lk_2_index0_begin : " << index0_begin
                                    << "\n lk_p1_T_Array->Get_cnt_element : " << base.cnt_element)
          .Exit(kExit_structure);
    }
    const long long end = static_cast<long long>(index0_begin) + len_array;
    if (len_array < 0 || end - 1 > base.cnt_element || end > base.limit_array) {
      (Fatal(kUnit_array, __LINE__)
       << "  (lk_2_index0_begin +  lk_3_len_array - 1) > lk_p1_T_Array->limit_array ERROR;  "
       << "\n lk_2_index0_begin : " << index0_begin << "\n lk_3_len_array : " << len_array
       << "\n lk_p1_T_Array->Get_cnt_element : " << base.cnt_element)
          .Exit(kExit_structure);
    }
    this->elements = base.elements + index0_begin;
    this->tag_owner = base.tag_owner;
    this->tag_offset = base.tag_offset + index0_begin;
    this->limit_array = len_array;
    this->index1_begin = index0_begin + 1;
    this->sw_own_items = 2;
    for (int k = 0; k < len_array; ++k) {
      if (this->elements[k] == nullptr) continue;
      ++this->cnt_element;
      this->index_last = k;
    }
    this->p_current = len_array > 0 ? this->elements[0] : nullptr;
  }
};
