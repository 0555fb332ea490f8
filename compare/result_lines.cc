// The body of a result file: one line per aligned record pair or unpaired
// record, in file order, or the all-match box.
//
// Put_Result walks the old records with two cursors, counts the outcomes and
// writes one tab-separated line of 17 columns per pair or unpaired record
// (Put_Result22 writes a single line). A pair that differs gets its matched
// and unmatched parts from the character-level comparison.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/diagnostics.h"
#include "common/file_basis.h"
#include "compare/compare_sub.h"
#include "compare/record_line_writer.h"

namespace {

// Codes of the first column of a record line.
constexpr const char* kLine_old_only = "20";        // an old record aligned with nothing
constexpr const char* kLine_new_only = "0";         // a new record aligned with nothing
constexpr const char* kLine_equal = "10";           // an aligned pair of equal records
constexpr const char* kLine_differs_sed = "11";     // an unequal pair aligned by edit script
constexpr const char* kLine_differs_simple = "12";  // an unequal pair aligned by position

// True when every byte is in 0x20-0x7E (no early exit: the loop is vectorised).
bool Is_all_printable(std::string_view text) {
  unsigned char outside = 0;  // byte-wide, so that each vector step takes 16 bytes
  for (const char c : text) outside |= static_cast<unsigned char>(c - 0x20) > 0x5E;
  return outside == 0;
}

// The record's number and text, as the record print of a report column has
// them: no number for 0, the text (unshowable bytes replaced in a copy), a TAB.
void Put_number_and_text(Record_line_writer& line, char fs, int number, const Wk_Record* record,
                         int mode, char replacement, Wk_Record& copy) {
  if (number != 0) line.Number(number);
  line.Char(fs);
  const std::string_view text = record != nullptr ? record->data_record : std::string_view();
  if (Is_all_printable(text)) {
    line.Text(text);
  } else {
    copy.data_record = text;
    copy.Char_Replace(mode, '\0', replacement);
    line.Text(copy.data_record);
  }
  line.Char('\t');
}

// Writes record lines. It owns what a line needs besides its arguments: the
// line buffer and two records that hold a printable copy of a record text.
// Put_Result keeps one for the whole body, so that writing a line allocates
// nothing once the buffers have grown.
class Line_writer {
 public:
  void Write(const Compare_Sub& s, const char* code, const Wk_Record* o, const Wk_Record* w,
             const std::string& match_old, const std::string& match_new, int number_old,
             int number_new, int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
             const std::string& match_byte_old, const std::string& match_byte_new,
             const std::string& unmatch_old, const std::string& unmatch_new);

 private:
  Record_line_writer line_;
  Wk_Record copy_old_;
  Wk_Record copy_new_;
};

[[noreturn]] void Index_over_limit(int limit, int index) {
  (Fatal::Raw() << "  T_Array memory index over  limit ; limit_array : " << limit
                << "\n                                     lk_2_index0 : " << index << "\n  "
                << kUnit_array << "  " << __LINE__)
      .Pause_exit();
}

}  // namespace

void Compare_Sub::Put_Result(int function, File_Basis& file, T_Array<Wk_Record>* old_array,
                             T_Array<Wk_Record>* new_array, const int32_t* index0_old_to_new,
                             T_List_Save<Int_Pair>* lists_old, T_List_Save<Int_Pair>* lists_new) {
  if (function != 1 && function != 2) {
    (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result no error  "
                                    << " lk_1_function : " << function)
        .Pause_exit();
  }
  file.Set_Separate(1, '\t');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
  file.Put_empty_item();
  file.Put_Separate(3, 1);

  if (function == 2) {
    const char* middle = p_Wk_Record_tbl_old_x_virtual != nullptr
                             ? " *    範囲指定内　全件MATCH                               * "
                             : " *    全件　MATCH                                         * ";
    for (const char* text : {"   ", " ********************************************************** ",
                             " *                                                        * ", middle,
                             " *                                                        * ",
                             " ********************************************************** "}) {
      file.Get_stream() << text;
      file.Put_Separate(2, 1);
    }
    return;
  }

  const int count_old = old_array->Get_cnt_element();
  const int count_new = new_array->Get_cnt_element();
  const int begin_old = old_array->Get_index1_begin();
  const int begin_new = new_array->Get_index1_begin();
  const std::string none;
  Line_writer writer;
  const auto old_only = [&](int a) {
    ++cnt_unmatch_old;
    writer.Write(*this, kLine_old_only, old_array->Get_element(a), nullptr, none, none,
                 a + begin_old, 0, 0, 0, file, none, none, none, none);
  };
  const auto new_only = [&](int b) {
    ++cnt_unmatch_new;
    writer.Write(*this, kLine_new_only, nullptr, new_array->Get_element(b), none, none, 0,
                 b + begin_new, 0, 0, file, none, none, none, none);
  };

  // A positional pair has no key fields: it gets empty key lists (never
  // filled, so one pair of lists serves every pair).
  const bool positional = sw_kind_compare_file == kSw_simple_compare;
  T_List_Save<Int_Pair> no_keys_old(" "), no_keys_new(" ");
  std::string match_old, match_new, match_byte_old, match_byte_new, unmatch_old, unmatch_new;
  int a = 0;
  int b = 0;
  for (int i = 0; i < count_old; ++i) {
    const int j = index0_old_to_new[i];
    if (j < 0) continue;
    if (j >= count_new) Index_over_limit(new_array->Get_limit_array(), j);
    for (; a < i; ++a) old_only(a);
    for (; b < j; ++b) new_only(b);
    Wk_Record* o = old_array->Get_element(i);
    Wk_Record* w = new_array->Get_element(j);
    if (o->compare1(1, *w) == 2) {
      ++cnt_match_all;
      writer.Write(*this, kLine_equal, o, w, none, none, i + begin_old, j + begin_new, 0, 0, file,
                   none, none, none, none);
    } else {
      T_List_Save<Int_Pair>* keys_old = lists_old == nullptr ? nullptr : lists_old + i;
      T_List_Save<Int_Pair>* keys_new = lists_new == nullptr ? nullptr : lists_new + j;
      if (positional) {
        keys_old = &no_keys_old;
        keys_new = &no_keys_new;
      }
      match_old.clear();
      match_new.clear();
      int unmatch_cnt_old = 0;
      int unmatch_cnt_new = 0;
      Compare_Record_Char(o->data_record, w->data_record, keys_old, keys_new, match_old, match_new,
                          unmatch_cnt_old, unmatch_cnt_new, match_byte_old, match_byte_new,
                          unmatch_old, unmatch_new);
      ++cnt_match_key;
      writer.Write(*this, positional ? kLine_differs_simple : kLine_differs_sed, o, w, match_old,
                   match_new, i + begin_old, j + begin_new, unmatch_cnt_old, unmatch_cnt_new, file,
                   match_byte_old, match_byte_new, unmatch_old, unmatch_new);
    }
    a = i + 1;
    b = std::max(b, j + 1);
  }
  for (; a < count_old; ++a) old_only(a);
  for (; b < count_new; ++b) new_only(b);
}

void Compare_Sub::Put_Result22(int function, const char* code, const Wk_Record* o,
                               const Wk_Record* w, const std::string& match_old,
                               const std::string& match_new, int number_old, int number_new,
                               int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
                               const std::string& match_byte_old, const std::string& match_byte_new,
                               const std::string& unmatch_old, const std::string& unmatch_new) {
  if (function != 1) {
    (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result22 no error  "
                                    << " lk_1_function : " << function)
        .Pause_exit();
  }
  Line_writer().Write(*this, code, o, w, match_old, match_new, number_old, number_new,
                      unmatch_cnt_old, unmatch_cnt_new, file, match_byte_old, match_byte_new,
                      unmatch_old, unmatch_new);
}

void Line_writer::Write(const Compare_Sub& s, const char* code, const Wk_Record* o,
                        const Wk_Record* w, const std::string& match_old,
                        const std::string& match_new, int number_old, int number_new,
                        int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
                        const std::string& match_byte_old, const std::string& match_byte_new,
                        const std::string& unmatch_old, const std::string& unmatch_new) {
  Record_line_writer& line = line_;
  const char fs = file.Get_char_separate(1);
  const int mode = s.sw_byte_multi == 1 ? 3 : 2;
  const bool hex = s.sw_binary_file == 1 || s.sw_hex_print == 1;
  line.Clear();
  line.Text(code).Char(fs);
  if (unmatch_cnt_old != 0 || unmatch_cnt_new != 0) {
    line.Number(unmatch_cnt_new).Char(fs).Number(unmatch_cnt_old);
  } else {
    line.Char(fs);
  }
  line.Char(fs);
  Put_number_and_text(line, fs, number_new, w, mode, s.char_replace, copy_new_);
  Put_number_and_text(line, fs, number_old, o, mode, s.char_replace, copy_old_);
  line.Text(match_new).Char(fs).Text(match_old).Char(fs);
  if (hex) {
    // The hexadecimal rows show the records' own bytes.
    for (const Wk_Record* record : {w, o}) {
      if (record == nullptr) {
        line.Char(fs).Char(fs);
        continue;
      }
      line.Flush(file);
      const_cast<Wk_Record*>(record)->print1(6, file, 0);
    }
    line.Text(match_byte_new).Char(fs).Text(match_byte_old).Char(fs);
  } else {
    line.Char(fs).Char(fs).Char(fs).Char(fs).Char(fs).Char(fs);
  }
  line.Text(unmatch_new).Char(fs).Text(unmatch_old).Char(fs).Char(' ');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
  line.Finish(file);
}
