// Int_Pair: a range given by its 0-based position pos0 and its length len.
//
// Matched and unmatched stretches of a record and key fields travel in lists
// of Int_Pair; Complement turns a list of covered ranges into the list of the
// uncovered ones.
#pragma once

#include <cstdint>

#include "containers/node_basis.h"

class Int_Pair final : public Node_Basis {
 public:
  Int_Pair() { C_Init(); }
  Int_Pair(int32_t pos0, int32_t len) : Int_Pair() {
    this->pos0 = pos0;
    this->len = len;
  }
  Int_Pair(const Int_Pair&) = default;
  Int_Pair& operator=(const Int_Pair&) = default;
  ~Int_Pair() { C_End(); }

  void C_Init() override;
  void C_End() override;

  int32_t Get_pos0() const { return pos0; }
  void Set_pos0(int32_t pos0) { this->pos0 = pos0; }
  int32_t Get_len() const { return len; }
  void Set_len(int32_t len) { this->len = len; }

  // 1 less, 2 equal, 3 greater. Function 1: by pos0, then len; 11: pos0 alone;
  // 12: len alone. Function 2: 4 when `other` starts before this range or is
  // longer, else 2. Other codes are fatal.
  int compare1(int function, const Int_Pair& other) const;

  // Function 1: pos0, " : ", len and the alternative end of record. Other codes
  // are fatal.
  void Print1(int function, File_Basis& file);
  // The list print form; the ordinal, list, p, tag and c are not used.
  void Print1(int function, File_Basis& file, int ordinal, const void* list, void* p, int tag,
              int c);

  // Function 1: appends to `out`, in ascending order, the parts of
  // [pos_begin, pos_begin + len_total) that no range of `covered` (may be null)
  // covers. pos_begin must be 0 or 1 and len_total at least 1. Each range is
  // staged in this pair before it is copied into `out`, so this pair ends up
  // holding the last range emitted.
  void Complement(int function, T_List_Save<Int_Pair>* covered, T_List_Save<Int_Pair>* out,
                  int pos_begin, int len_total);

 private:
  void Emit(T_List_Save<Int_Pair>& out, int32_t pos0, int32_t len);

  int32_t pos0;
  int32_t len;
};
