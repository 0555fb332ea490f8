/*
 * Orders, prints and complements ranges. Complement sorts a copy of the covered ranges and sweeps
 * over it once, emitting the gap before each range and finally what is left, so it depends on the
 * ranges coming in ascending position.
 */
#include "containers/int_pair.h"

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "containers/t_list.h"

namespace {

// 1 less, 2 equal, 3 greater.
int Order(int32_t a, int32_t b) { return a == b ? 2 : (a < b ? 1 : 3); }

}  // namespace

void Int_Pair::C_Init() {
  pos0 = 0;
  len = 0;
}

void Int_Pair::C_End() {}

int Int_Pair::compare1(int function, const Int_Pair& other) const {
  switch (function) {
    case 1:
      // The length decides only between equal positions: (3, 5) against (3, 8) gives 1, (4, 1)
      // against (3, 8) gives 3.
      return pos0 != other.pos0 ? Order(pos0, other.pos0) : Order(len, other.len);
    case 2:
      // Compares starts and lengths, not ends: (0, 5) against (3, 4) gives 2 though the other
      // range ends at 7.
      return (other.pos0 < pos0 || len < other.len) ? 4 : 2;
    case 11:
      return Order(pos0, other.pos0);
    case 12:
      return Order(len, other.len);
    default:
      (Fatal(kUnit_common, __LINE__) << " compare function no エラー  "
                                     << " lk_1_function : " << function)
          .Pause_exit(kExit_fatal);
  }
}

void Int_Pair::Print1(int function, File_Basis& file) {
  if (function != 1) {
    (Fatal(kUnit_common, __LINE__) << " print1 no エラー  "
                                   << " lk_1_function : " << function)
        .Pause_exit(kExit_fatal);
  }
  file.Get_stream() << pos0;
  file.Put_Separate(1, 2);
  file.Get_stream() << " : ";
  file.Put_Separate(1, 1);
  file.Get_stream() << len;
  file.Put_Separate(3, 1);
}

void Int_Pair::Print1(int function, File_Basis& file, int, const void*, void*, int, int) {
  Print1(function, file);
}

void Int_Pair::Emit(T_List_Save<Int_Pair>& out, int32_t pos0, int32_t len) {
  this->pos0 = pos0;
  this->len = len;
  out.Add_copy(*this);
}

void Int_Pair::Complement(int function, T_List_Save<Int_Pair>* covered, T_List_Save<Int_Pair>* out,
                          int pos_begin, int len_total) {
  if (function == 2) {
    (Fatal(kUnit_common, __LINE__) << "  未コーディング　error lk_1_function :  "
                                   << " lk_1_function : " << function)
        .Pause_exit(kExit_fatal);
  }
  if (function != 1) {
    (Fatal(kUnit_common, __LINE__) << "  lk_1_function no エラー 　lk_1_function　:  "
                                   << " lk_1_function : " << function)
        .Pause_exit(kExit_fatal);
  }
  if (out == nullptr) {
    (Fatal(kUnit_common, __LINE__)
     << "  lk_p3_Int_Pair_T_List_to　NULL エラー   , lk_p3_Int_Pair_T_List_to : "
     << " lk_p3_Int_Pair_T_List_to : " << static_cast<const void*>(out))
        .Pause_exit(kExit_fatal);
  }
  if (pos_begin != 0 && pos_begin != 1) {
    (Fatal(kUnit_common, __LINE__) << " BEGIN　error not 0 and 1 , lk_4_pos_begin : "
                                   << " lk_4_pos_begin : " << pos_begin)
        .Pause_exit(kExit_fatal);
  }
  if (len_total < 1) {
    (Fatal(kUnit_common, __LINE__) << " LENGTH　 <= 0 エラー "
                                   << " lk_5_len : " << len_total)
        .Pause_exit(kExit_fatal);
  }

  // a: the next position not yet accounted for; b: the length still to account for.
  int64_t a = pos_begin;
  int64_t b = len_total;
  if (covered != nullptr && covered->Get_cnt() > 0) {
    T_List<Int_Pair> sorted;
    // The sort works on a separate list, so the caller's keeps its order.
    sorted.Assign_from(*covered);
    sorted.Sort(1);
    for (const Int_Pair* r = sorted.Get_first(); r != nullptr; r = sorted.Get_next()) {
      // Formed in 64 bits, since position plus length can exceed int32_t.
      const int64_t end = static_cast<int64_t>(r->pos0) + r->len;
      // For positions 0 to 9 with (2, 3) and (4, 4) covered, the first range emits (0, 2) and
      // leaves a = 5, b = 5; the second overlaps and leaves a = 8, b = 2; the last line emits (8,
      // 2).
      if (r->pos0 > a) {
        Emit(*out, static_cast<int32_t>(a), static_cast<int32_t>(r->pos0 - a));
        b -= (r->pos0 - a) + r->len;
        a = end;
      } else if (a < end) {
        // Only the part beyond a is new; a range that ends at or before a changes nothing.
        b -= end - a;
        a = end;
      }
    }
  }
  // b is 0 when the ranges reach the end and negative when they run past it. Without covered
  // ranges the whole stretch is emitted.
  if (b > 0) Emit(*out, static_cast<int32_t>(a), static_cast<int32_t>(b));
}
