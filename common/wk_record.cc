#include "common/wk_record.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#include "align/t_compare.h"
#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/key_data.h"
#include "common/wk_char.h"
#include "containers/int_node.h"
#include "containers/t_array.h"
#include "platform/lead_byte.h"

namespace {

// Lower bounds of the unmatched character counts of two texts, found without
// aligning them. Characters are cut as the character table cuts them: a lead
// byte with a byte after it is one character with that byte, every other byte
// is one character. Aligned characters are equal, so they share their first
// byte; of the characters with first byte b at most min(old count, new count)
// are aligned on each side, and the others are unmatched.
struct Unmatched_bounds {
  long long old_side = 0;
  long long new_side = 0;
};

Unmatched_bounds Lower_bounds(std::string_view old_text, std::string_view new_text) {
  int32_t balance[256] = {};  // characters of the old minus the new text, by first byte
  auto tally = [&balance](std::string_view text, int sign) {
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
      const unsigned char first = static_cast<unsigned char>(text[i]);
      balance[first] += sign;
      i += (i + 1 < n && Is_lead_byte(first)) ? 2 : 1;
    }
  };
  tally(old_text, 1);
  tally(new_text, -1);
  Unmatched_bounds bounds;
  for (const int32_t b : balance) {
    bounds.old_side += std::max(b, 0);
    bounds.new_side += std::max(-b, 0);
  }
  return bounds;
}

char Hex_digit(unsigned value) { return "0123456789ABCDEF"[value & 0x0F]; }

// One hexadecimal row of `text`: the high digit of every byte (shift 4) or the
// low digit (shift 0), one column per byte.
std::string Hex_row(std::string_view text, int shift) {
  std::string row(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    row[i] = Hex_digit(static_cast<unsigned char>(text[i]) >> shift);
  }
  return row;
}

bool Is_printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

}  // namespace

Wk_Record::Wk_Record() { C_Init(); }

Wk_Record::Wk_Record(const Wk_Record& other) : Node_Basis(other), data_record(other.data_record) {
  C_Init();
  Copy_char_table(other);
}

Wk_Record::Wk_Record(Wk_Record&& other) noexcept
    : Node_Basis(other), data_record(std::move(other.data_record)) {
  C_Init();
  Wk_Char_tbl = std::exchange(other.Wk_Char_tbl, nullptr);
  other.data_record.clear();
}

Wk_Record& Wk_Record::operator=(const Wk_Record& other) {
  if (this == &other) return *this;
  Node_Basis::operator=(other);
  data_record = other.data_record;
  Drop_char_table();
  Copy_char_table(other);
  return *this;
}

void Wk_Record::Copy_char_table(const Wk_Record& source) {
  if (source.Wk_Char_tbl == nullptr) return;
  Wk_Char_tbl = New_or<T_Array_Save<Wk_Char>>(
      [&] {
        (Fatal(kUnit_common, __LINE__)
         << " Wk_Char getmain エラー   "
         << " right.data_record.length() : " << source.data_record.length())
            .Pause_exit();
      },
      source.Wk_Char_tbl->Get_limit_array(), " Wk_Char_tbl ");
  Wk_Char_tbl->Copy_from(*source.Wk_Char_tbl);
}

Wk_Record::~Wk_Record() { C_End(); }

void Wk_Record::C_Init() { Wk_Char_tbl = nullptr; }

void Wk_Record::C_End() { Drop_char_table(); }

void Wk_Record::Drop_char_table() {
  delete Wk_Char_tbl;
  Wk_Char_tbl = nullptr;
}

void Wk_Record::Array_Process1() {
  (Fatal(kUnit_common, __LINE__) << " Wk_Record Array_Process1 未開発   ").Pause_exit();
}

int Wk_Record::Set_from_record(int function, int /*record_no*/, File_Basis& file, void* /*owner*/,
                               int /*x*/, int /*y*/, int /*z*/, const std::string& record) {
  Record_text text;
  text = record;
  return Set_from_record(function, file, std::move(text));
}

int Wk_Record::Set_from_record(int function, File_Basis& file, Record_text&& record) {
  switch (function) {
    case kFunction_record:
      Drop_char_table();
      if (file.Get_sw_eof() == 1) {
        data_record.clear();
        return 2;
      }
      data_record = std::move(record);
      return 1;
    case kFunction_end:
      return 2;
    default:
      (Fatal(kUnit_common, __LINE__) << " Set_from_record para 1 エラー   ").Pause_exit();
  }
}

int Wk_Record::Set_from_self(int function, Node_Basis* source, Node_Basis* key_definition,
                             T_List_Save<Int_Pair>* positions, int /*unused*/, int record_no,
                             const std::string& label) {
  Drop_char_table();
  static_cast<Key_Data*>(key_definition)
      ->Set_key_from_string(function, *static_cast<Wk_Record*>(source), *this, positions, record_no,
                            label);
  return 1;
}

int Wk_Record::compare1(int mode, const Wk_Record& other) const {
  if (mode != 1) {
    (Fatal(kUnit_common, __LINE__) << " Wk_Record compare1 no エラー   ").Pause_exit();
  }
  // std::string_view compares its bytes as unsigned values, and a proper prefix first.
  const int order = data_record.Bytes().compare(other.data_record.Bytes());
  return order < 0 ? 1 : (order == 0 ? 2 : 3);
}

int Wk_Record::compare1(int mode, Wk_Record& other, int limit) {
  if (mode == 1) return compare1(1, other);
  if (mode != 101) {
    (Fatal(kUnit_common, __LINE__) << " Wk_Record compare1 no エラー   ").Pause_exit();
  }
  if (data_record.Bytes() == other.data_record.Bytes()) return 2;
  // From here on the records differ, so "not within the tolerance" means the
  // exact order.
  const int exact = compare1(1, other);
  // Differing records have an unmatched character on some side.
  if (limit <= 0) return exact;

  // Two shortcuts that cannot change the answer. An unmatched count is the
  // number of characters whose first table entry the alignment left
  // unaligned. When the first entry of a double-byte character is aligned, so
  // is its placeholder: the two placeholders are equal, so the aligned run
  // goes on through them.
  //  1. Lower bounds of the unmatched counts (Lower_bounds) beyond the limit
  //     decide without any character table; character counts that differ by
  //     more than the limit are one such case.
  //  2. If both unmatched counts are within the limit, each side has at most
  //     2 x limit unaligned entries (a character is at most two entries), so
  //     the shortest edit script has at most 4 x limit edits: an alignment that
  //     needs more may stop early with the same answer.
  const Unmatched_bounds bounds = Lower_bounds(data_record, other.data_record);
  if (bounds.old_side > limit || bounds.new_side > limit) return exact;

  T_Array_Save<Wk_Char>& table_old = Char_table(" Wk_Char_tbl old ", " data_record.length() : ");
  T_Array_Save<Wk_Char>& table_new = other.Char_table(" lk_p2_Wk_Record Wk_Char_tbl New",
                                                      " lk_p2_Wk_Record->data_record.length() : ");

  T_Compare<Wk_Char, Int_Node> aligner;
  const int size_old = static_cast<int>(data_record.size());
  const int size_new = static_cast<int>(other.data_record.size());
  int32_t* old_to_new = nullptr;
  int32_t* new_to_old = nullptr;
  aligner.Get_index_table(size_old, old_to_new);
  aligner.Get_index_table(size_new, new_to_old);
  const int max_edits = static_cast<int>(std::min<long long>(4LL * limit, INT32_MAX));
  int result = exact;
  if (aligner.Compare_Array_Bounded(kSw_sed_compare, 1, &table_old, &table_new, old_to_new, 1,
                                    limit, max_edits, nullptr) != kCompare_over_bound) {
    aligner.Make_index_new_to_old(size_old, size_new, old_to_new, new_to_old);
    const int unmatched_old = aligner.Count_index_table(1, old_to_new, data_record);
    const int unmatched_new = aligner.Count_index_table(1, new_to_old, other.data_record);
    if (unmatched_old <= limit && unmatched_new <= limit) result = 2;
  }
  aligner.Free_index_table(old_to_new);
  aligner.Free_index_table(new_to_old);
  return result;
}

T_Array_Save<Wk_Char>& Wk_Record::Char_table(const char* name, const char* failure_label) {
  if (Wk_Char_tbl != nullptr) return *Wk_Char_tbl;
  const int capacity = std::max<int>(static_cast<int>(data_record.size()), 1);
  Wk_Char_tbl = New_or<T_Array_Save<Wk_Char>>(
      [&] {
        (Fatal(kUnit_common, __LINE__)
         << " Wk_Char getmain エラー   " << failure_label << data_record.length())
            .Pause_exit();
      },
      capacity, name);
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, 1, data_record, *Wk_Char_tbl);
  return *Wk_Char_tbl;
}

void Wk_Record::Print1_Header(int kind, File_Basis& file) {
  switch (kind) {
    case 1:
      file.Get_stream() << "no";
      file.Put_Separate(1, 1);
      file.Get_stream() << "string ";
      file.Put_Separate(1, 1);
      file.Get_stream() << "index_match ";
      file.Put_Separate(2, 1);
      return;
    case 2:
      file.Put_Separate(1, 1);
      file.Get_stream() << " エラーメッセージ ";
      file.Put_Separate(2, 1);
      return;
    case 3:
    case 4:
    case 5:
      return;
    default:
      (Fatal(kUnit_common, __LINE__) << " Wk_Record Print1_Header no エラー "
                                     << " (int) lk_1_function : " << kind)
          .Pause_exit();
  }
}

void Wk_Record::Print1_Header(int kind, File_Basis& file, void* /*p*/) {
  Print1_Header(kind, file);
}

void Wk_Record::print1(int kind, File_Basis& file, int number) const {
  switch (kind) {
    case 1:
      if (number != 0) file.Get_stream_raw() << number;
      file.Put_Separate(1, 1);
      file.Get_stream() << data_record;
      file.Put_Separate(2, 1);
      return;
    case 2:
      file.Put_Separate(2, 1);
      file.Put_Separate(2, 1);
      file.Get_stream() << data_record;
      file.Put_Separate(2, 1);
      return;
    case 3:
      file.Get_stream() << data_record;
      file.Put_Separate(2, 1);
      return;
    case 4:
    case 5:
      file.Write_bytes(Hex_row(data_record, kind == 4 ? 4 : 0));
      file.Put_Separate(1, 1);
      return;
    case 6:
      print1(4, file, number);
      print1(5, file, number);
      return;
    default:
      (Fatal(kUnit_common, __LINE__) << " Wk_Record print1 linkage no エラー ").Pause_exit();
  }
}

void Wk_Record::Print1(int function, File_Basis& file, int number, const void* /*list*/,
                       void* /*p*/, int /*tag*/, int /*c*/) {
  print1(function, file, number);
}

void Wk_Record::Char_Replace(int mode, char a, char b) {
  if (mode < 1 || mode > 3) {
    (Fatal(kUnit_common, __LINE__) << " Wk_Record print1 linkage no エラー ").Pause_exit();
  }
  // A view becomes a copy of its own only when a byte is replaced.
  const Record_text& text = data_record;
  const std::size_t n = text.size();
  bool changed = false;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool lead_with_next = i + 1 < n && Is_lead_byte(c);
    bool replace = false;
    if (mode == 1) {
      // The trail byte of a double-byte character is never taken for `a`.
      if (lead_with_next) {
        ++i;
        continue;
      }
      replace = text[i] == a;
    } else if (mode == 3 && lead_with_next && static_cast<unsigned char>(text[i + 1]) >= 0x20) {
      // A double-byte character stays whole. A lead byte before a control
      // byte is not kept: the pair would carry a TAB or a line end into a
      // tab-separated report line.
      ++i;
      continue;
    } else {
      replace = !Is_printable(c);
    }
    if (replace) {
      data_record.Mutable_data()[i] = b;
      changed = true;
    }
  }
  if (changed) Drop_char_table();
}
