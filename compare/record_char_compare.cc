// Character-level comparison of one aligned record pair that differs.
//
// The report shows, for each record of the pair, which characters match and
// which do not. The parts of the records that are not key fields are aligned
// character by character (the i-th non-key stretch of the old record with the
// i-th of the new one, by common/record_char_alignment); key fields count as
// matched. The results are range texts in characters and in bytes, the unmatched ranges, the number
// of unmatched characters, and the comparison's running lists of unmatched ranges, which count how
// often each range was found.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/record_char_alignment.h"
#include "compare/compare_sub.h"

namespace {

using Pair_list = T_List_Save<Int_Pair>;

int Count_chars(const std::string& text, bool multi) {
  if (!multi) return static_cast<int>(text.size());
  int count = 0;
  for (std::size_t i = 0; i < text.size(); i += Char_width(text, i, true)) ++count;
  return count;
}

// Trace point 6: the two texts, then the key and non-key ranges of both
// sides (a side without key list has none to show).
void Trace_texts_and_ranges(File_Basis& file, int line, const std::string& old_text,
                            const std::string& new_text, std::initializer_list<Pair_list*> lists) {
  Put_trace_heading(file, kUnit_compare, line);
  file.Get_stream() << " lk_p2_string_old ";
  file.Put_Separate(1, 1);
  file.Get_stream() << old_text;
  file.Put_Separate(2, 1);
  file.Get_stream() << " lk_p3_string_new ";
  file.Put_Separate(1, 1);
  file.Get_stream() << new_text;
  file.Put_Separate(2, 1);
  for (Pair_list* list : lists) {
    if (list != nullptr) list->Print1(101, 1, file, nullptr, 0);
  }
}

void Append_number(std::string& text, long long n) { text += std::to_string(n); }

}  // namespace

int Compare_Sub::Compare_Record_Char(const std::string& old_text, const std::string& new_text,
                                     const T_List_Save<Int_Pair>* key_old,
                                     const T_List_Save<Int_Pair>* key_new, std::string& match_old,
                                     std::string& match_new, int& unmatch_cnt_old,
                                     int& unmatch_cnt_new, std::string& match_byte_old,
                                     std::string& match_byte_new, std::string& unmatch_old,
                                     std::string& unmatch_new) {
  return Compare_Record_Char(old_text, new_text, key_old, key_new, match_old, match_new,
                             unmatch_cnt_old, unmatch_cnt_new, match_byte_old, match_byte_new,
                             unmatch_old, unmatch_new, p_Int_Pair_list_unmatch_old_x,
                             p_Int_Pair_list_unmatch_new_y);
}

int Compare_Sub::Compare_Record_Char(const std::string& old_text, const std::string& new_text,
                                     const T_List_Save<Int_Pair>* key_old,
                                     const T_List_Save<Int_Pair>* key_new, std::string& match_old,
                                     std::string& match_new, int& unmatch_cnt_old,
                                     int& unmatch_cnt_new, std::string& match_byte_old,
                                     std::string& match_byte_new, std::string& unmatch_old,
                                     std::string& unmatch_new, Range_sink* running_old,
                                     Range_sink* running_new) const {
  match_byte_old.clear();
  match_byte_new.clear();
  unmatch_old.clear();
  unmatch_new.clear();
  const bool multi = sw_byte_multi == 1;
  if (old_text.empty() || new_text.empty()) {
    match_old.clear();
    match_new.clear();
    unmatch_cnt_old = Count_chars(old_text, multi);
    unmatch_cnt_new = Count_chars(new_text, multi);
    return 5;
  }
  // The character tables of both records and their alignment, key fields
  // left out.
  Record_char_alignment alignment(old_text, new_text, key_old, key_new, multi);
  if (Is_trace_point_active(6)) {
    Trace_texts_and_ranges(*p_file_debug, __LINE__, old_text, new_text,
                           {alignment.Keys_old(), alignment.Keys_new(), alignment.Not_key_old(),
                            alignment.Not_key_new()});
  }
  const int result = alignment.Align(sw_kind_compare_record);
  if (Is_trace_point_active(7)) {
    Put_index_table_trace(*p_file_debug, " wkl_p_index0_old_to_new_tables ", alignment.Old_to_new(),
                          alignment.Old_length());
    Put_index_table_trace(*p_file_debug, " wkl_p_index0_new_to_old_tables ", alignment.New_to_old(),
                          alignment.New_length());
  }

  const auto finish_side = [&](Pair_list& merged, const std::string& text, std::string& match,
                               std::string& match_byte, std::string& unmatch, int& unmatch_cnt,
                               Range_sink* running) {
    int matched_cnt = 0;
    if (multi) {
      Edit_Range_List(1, merged, match, matched_cnt, text, nullptr);
      int bytes = 0;
      Edit_Range_List(2, merged, match_byte, bytes, text, nullptr);
    } else {
      Edit_Range_List(2, merged, match, matched_cnt, text, nullptr);
    }
    int ignored = 0;
    Edit_Range_List(3, merged, unmatch, ignored, text, running);
    unmatch_cnt = Count_chars(text, multi) - matched_cnt;
  };
  finish_side(*alignment.Matched_old(), old_text, match_old, match_byte_old, unmatch_old,
              unmatch_cnt_old, running_old);
  finish_side(*alignment.Matched_new(), new_text, match_new, match_byte_new, unmatch_new,
              unmatch_cnt_new, running_new);
  return result;
}

void Compare_Sub::Set_Match_List(const int32_t* index0, int count,
                                 T_List_Save<Int_Pair>& list) const {
  Add_match_ranges(index0, count, list);
}

void Compare_Sub::Merge_Pair_List(T_List_Save<Int_Pair>& in, T_List_Save<Int_Pair>& out) const {
  Merge_ranges(in, out);
}

void Compare_Sub::Byte_To_Char_Range(int& pos, int& len, int& passed, int& scan,
                                     const std::string& text) const {
  // One scan over the record, continued from range to range; `passed` counts
  // the double-byte characters behind the scan. A character counts in a range
  // only when both its bytes lie in it, so a character that a range boundary
  // cuts in two is never counted as matched.
  const int size = static_cast<int>(text.size());
  const int end = pos + len;
  while (scan < pos && scan < size) {
    const int width = Char_width(text, scan, true);
    if (width == 2) ++passed;
    scan += width;
  }
  // A character cut by the range's start begins the range at the next one.
  pos = scan - passed;
  int chars = 0;
  while (scan < end && scan < size) {
    const int width = Char_width(text, scan, true);
    if (scan + width <= end) ++chars;
    if (width == 2) ++passed;
    scan += width;
  }
  len = chars;
}

void Compare_Sub::Edit_Range_List(int kind, T_List_Save<Int_Pair>& list, std::string& text,
                                  int& count, const std::string& record,
                                  Range_sink* running) const {
  if (kind == 1 || kind == 2) {
    count = 0;
    int passed = 0;
    int scan = 0;
    for (Int_Pair* r = list.Get_first(); r != nullptr; r = list.Get_next()) {
      int p = r->Get_pos0();
      int n = r->Get_len();
      if (kind == 1) {
        Byte_To_Char_Range(p, n, passed, scan, record);
        if (n == 0) continue;  // only parts of cut characters: nothing to show
      }
      Append_number(text, p + 1);
      text += ',';
      Append_number(text, static_cast<long long>(p) + n);
      text += ',';
      count += n;
    }
    return;
  }
  if (kind == 3) {
    std::string range_text;
    for (const Int_Pair& gap : Unmatched_gaps(list, static_cast<int>(record.size()))) {
      Edit_Pos_Len(gap.Get_pos0() + 1, gap.Get_len(), range_text);
      text += range_text;
      if (running != nullptr) running->Tally(gap);
    }
    return;
  }
  (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result no error  "
                                  << " lk_1_function : " << kind)
      .Pause_exit();
}

void Compare_Sub::Edit_Pos_Len(int a, int b, std::string& text) const {
  text.assign(1, '{');
  Append_number(text, a);
  text += '-';
  Append_number(text, b);
  text += '}';
}
