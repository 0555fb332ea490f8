// Character-level comparison of one aligned record pair that differs.
//
// The report shows, for each record of the pair, which characters match and
// which do not. The parts of the records that are not key fields are aligned
// character by character (the i-th non-key stretch of the old record with the
// i-th of the new one); key fields count as matched. The results are range
// texts in characters and in bytes, the unmatched ranges, the number of
// unmatched characters, and the comparison's running lists of unmatched
// ranges, which count how often each range was found.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/wk_char.h"
#include "compare/compare_sub.h"
#include "platform/lead_byte.h"

namespace {

using Pair_list = T_List_Save<Int_Pair>;
using Char_table = T_Array_Save<Wk_Char>;
using Char_window = T_Array_Virtual<Wk_Char>;

// The alignment used inside a record when none was specified: a positional
// block may leave the record kind unset, and the edit-script alignment is what
// every other block gets by default.
constexpr int kDefault_record_kind = kSw_sed_compare;

// Width in bytes of the character at byte i: 2 for a lead byte followed by a
// byte when double-byte characters count once; a lead byte in the last
// position stands alone.
int Char_width(const std::string& text, std::size_t i, bool multi) {
  return multi && i + 1 < text.size() && Is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
}

int Count_chars(const std::string& text, bool multi) {
  if (!multi) return static_cast<int>(text.size());
  int count = 0;
  for (std::size_t i = 0; i < text.size(); i += Char_width(text, i, true)) ++count;
  return count;
}

// 1 at the trail byte of every double-byte character, 0 elsewhere.
std::vector<char> Trail_flags(const std::string& text) {
  std::vector<char> flags(text.size(), 0);
  for (std::size_t i = 0; i < text.size();) {
    const int width = Char_width(text, i, true);
    if (width == 2) flags[i + 1] = 1;
    i += width;
  }
  return flags;
}

std::unique_ptr<Pair_list> New_pair_list(const char* name) {
  std::unique_ptr<Pair_list> list(new (std::nothrow) Pair_list(name));
  if (!list) {
    (Fatal(kUnit_compare, __LINE__) << "  T_List_Save<Int_Pair> getmain error  ;  ").Pause_exit();
  }
  return list;
}

std::unique_ptr<Char_table> New_char_table(int length, const char* name, const char* message,
                                           const char* label) {
  std::unique_ptr<Char_table> table(new (std::nothrow) Char_table(std::max(length, 1), name));
  if (!table) (Fatal(kUnit_compare, __LINE__) << message << label << length).Pause_exit();
  return table;
}

std::unique_ptr<Char_window> New_window(Char_table& table, const Int_Pair& range,
                                        const char* message, const char* label) {
  std::unique_ptr<Char_window> window(new (std::nothrow)
                                          Char_window(table, range.Get_pos0(), range.Get_len()));
  if (!window) (Fatal(kUnit_compare, __LINE__) << message << label << range.Get_len()).Pause_exit();
  return window;
}

// The key ranges of a record as the comparison uses them: cut to the record,
// empty ones dropped, so that no range reaches outside the text.
std::unique_ptr<Pair_list> Key_ranges(Pair_list* keys, const char* name, int length) {
  if (keys == nullptr) return nullptr;
  std::unique_ptr<Pair_list> clipped = New_pair_list(name);
  // A walk over the nodes, not the list's cursor: the list is only read, so
  // comparisons on other threads may read lists at the same time.
  const auto* tail = keys->Get_tail_node();
  for (const auto* node = keys->Get_head_node()->p_next; node != tail; node = node->p_next) {
    const Int_Pair* r = node->p_element;
    const int begin = std::clamp(r->Get_pos0(), 0, length);
    const long long end =
        std::clamp<long long>(static_cast<long long>(r->Get_pos0()) + r->Get_len(), begin, length);
    if (end > begin) clipped->Add_copy(Int_Pair(begin, static_cast<int32_t>(end - begin)));
  }
  return clipped;
}

// A double-byte character is matched only as a whole. The trail entry of an
// aligned pair stays aligned only when both entries are trail entries and
// their lead entries are aligned with each other; otherwise (a key field cut
// the character, or a placeholder met a one-byte entry) it becomes unaligned.
void Keep_whole_characters(int32_t* old_to_new, int begin, int length,
                           const std::vector<char>& trail_old, const std::vector<char>& trail_new) {
  for (int i = begin; i < begin + length; ++i) {
    const int32_t p = old_to_new[i];
    if (p < 0) continue;
    const bool old_trail = trail_old[i] != 0;
    const bool new_trail = trail_new[p] != 0;
    if (!old_trail && !new_trail) continue;
    if (old_trail && new_trail && i > 0 && p > 0 && old_to_new[i - 1] == p - 1) continue;
    old_to_new[i] = -2;
  }
}

std::unique_ptr<int32_t[]> New_index_table(T_Compare<Wk_Char, Int_Node>& aligner, int count) {
  int32_t* table = nullptr;
  aligner.Get_index_table(count, table);
  return std::unique_ptr<int32_t[]>(table);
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
                                     T_List_Save<Int_Pair>* key_old, T_List_Save<Int_Pair>* key_new,
                                     std::string& match_old, std::string& match_new,
                                     int& unmatch_cnt_old, int& unmatch_cnt_new,
                                     std::string& match_byte_old, std::string& match_byte_new,
                                     std::string& unmatch_old, std::string& unmatch_new) {
  return Compare_Record_Char(old_text, new_text, key_old, key_new, match_old, match_new,
                             unmatch_cnt_old, unmatch_cnt_new, match_byte_old, match_byte_new,
                             unmatch_old, unmatch_new, p_Int_Pair_list_unmatch_old_x,
                             p_Int_Pair_list_unmatch_new_y);
}

int Compare_Sub::Compare_Record_Char(const std::string& old_text, const std::string& new_text,
                                     T_List_Save<Int_Pair>* key_old, T_List_Save<Int_Pair>* key_new,
                                     std::string& match_old, std::string& match_new,
                                     int& unmatch_cnt_old, int& unmatch_cnt_new,
                                     std::string& match_byte_old, std::string& match_byte_new,
                                     std::string& unmatch_old, std::string& unmatch_new,
                                     Unmatch_tally* running_old, Unmatch_tally* running_new) {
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
  const int len_old = static_cast<int>(old_text.size());
  const int len_new = static_cast<int>(new_text.size());

  // Non-key stretches of both records.
  std::unique_ptr<Pair_list> keys_old = Key_ranges(key_old, "lk_p4_pos0_len_key_old_list", len_old);
  std::unique_ptr<Pair_list> keys_new = Key_ranges(key_new, "lk_p5_pos0_len_key_new_list", len_new);
  std::unique_ptr<Pair_list> not_key_old = New_pair_list("wkl_p_pos0_len_not_key_old_list");
  std::unique_ptr<Pair_list> not_key_new = New_pair_list("wkl_p_pos0_len_not_key_new_list");
  Int_Pair staging;
  staging.Complement(1, keys_old.get(), not_key_old.get(), 0, len_old);
  staging.Complement(1, keys_new.get(), not_key_new.get(), 0, len_new);

  // Character tables and index tables.
  std::unique_ptr<Char_table> table_old = New_char_table(
      len_old, "T old_x table ", "  old_x table getmain error  ;  ", " lk_2_limit_old : ");
  std::unique_ptr<Char_table> table_new = New_char_table(
      len_new, "T new_y table ", "  new_y table getmain error  ;  ", " lk_3_limit_new : ");
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, multi ? 1 : 2, old_text, *table_old);
  Wk_Char::Set_tbl_from_string(work, multi ? 1 : 2, new_text, *table_new);
  T_Compare<Wk_Char, Int_Node> char_aligner;
  std::unique_ptr<int32_t[]> old_to_new = New_index_table(char_aligner, len_old);
  std::unique_ptr<int32_t[]> new_to_old = New_index_table(char_aligner, len_new);

  if (Is_trace_point_active(6)) {
    Trace_texts_and_ranges(*p_file_debug, __LINE__, old_text, new_text,
                           {keys_old.get(), keys_new.get(), not_key_old.get(), not_key_new.get()});
  }

  // Align the i-th non-key stretches; stretches beyond the shorter list stay
  // unmatched.
  const int kind = sw_kind_compare_record == 0 ? kDefault_record_kind : sw_kind_compare_record;
  std::vector<char> trail_old, trail_new;
  if (multi) {
    trail_old = Trail_flags(old_text);
    trail_new = Trail_flags(new_text);
  }
  int result = 5;
  Int_Pair* range_old = not_key_old->Get_first();
  Int_Pair* range_new = not_key_new->Get_first();
  for (; range_old != nullptr && range_new != nullptr;
       range_old = not_key_old->Get_next(), range_new = not_key_new->Get_next()) {
    std::unique_ptr<Char_window> window_old =
        New_window(*table_old, *range_old, "  wkl_p_Wk_Char_table_old_virtual getmain error  ;  ",
                   " wkl_p_pos0_len_old->len : ");
    std::unique_ptr<Char_window> window_new =
        New_window(*table_new, *range_new, "  wkl_p_Wk_Char_table_new_virtual getmain error  ;  ",
                   " wkl_p_pos0_len_new->len : ");
    result = char_aligner.Compare_Array(kind, 1, window_old.get(), window_new.get(),
                                        old_to_new.get() + range_old->Get_pos0(), 2, 0);
    if (multi) {
      Keep_whole_characters(old_to_new.get(), range_old->Get_pos0(), range_old->Get_len(),
                            trail_old, trail_new);
    }
  }

  std::unique_ptr<Pair_list> matched_old = New_pair_list(" ");
  std::unique_ptr<Pair_list> matched_new = New_pair_list(" ");
  Set_Match_List(old_to_new.get(), len_old, *matched_old);
  char_aligner.Make_index_new_to_old(len_old, len_new, old_to_new.get(), new_to_old.get());
  Set_Match_List(new_to_old.get(), len_new, *matched_new);

  if (Is_trace_point_active(7)) {
    Put_index_table_trace(*p_file_debug, " wkl_p_index0_old_to_new_tables ", old_to_new.get(),
                          len_old);
    Put_index_table_trace(*p_file_debug, " wkl_p_index0_new_to_old_tables ", new_to_old.get(),
                          len_new);
  }

  const auto finish_side = [&](Pair_list& matched, Pair_list* keys, const std::string& text,
                               std::string& match, std::string& match_byte, std::string& unmatch,
                               int& unmatch_cnt, Unmatch_tally* running) {
    if (keys != nullptr) matched.Append_copies(*keys);
    std::unique_ptr<Pair_list> merged = New_pair_list(" ");
    Merge_Pair_List(matched, *merged);
    int matched_cnt = 0;
    if (multi) {
      Edit_Range_List(1, *merged, match, matched_cnt, text, nullptr);
      int bytes = 0;
      Edit_Range_List(2, *merged, match_byte, bytes, text, nullptr);
    } else {
      Edit_Range_List(2, *merged, match, matched_cnt, text, nullptr);
    }
    int ignored = 0;
    Edit_Range_List(3, *merged, unmatch, ignored, text, running);
    unmatch_cnt = Count_chars(text, multi) - matched_cnt;
  };
  finish_side(*matched_old, keys_old.get(), old_text, match_old, match_byte_old, unmatch_old,
              unmatch_cnt_old, running_old);
  finish_side(*matched_new, keys_new.get(), new_text, match_new, match_byte_new, unmatch_new,
              unmatch_cnt_new, running_new);
  return result;
}

void Compare_Sub::Set_Match_List(const int32_t* index0, int count, T_List_Save<Int_Pair>& list) {
  int i = 0;
  while (i < count) {
    if (index0[i] < 0) {
      ++i;
      continue;
    }
    const int begin = i;
    while (i < count && index0[i] >= 0) ++i;
    list.Add_copy(Int_Pair(begin, i - begin));
  }
}

void Compare_Sub::Merge_Pair_List(T_List_Save<Int_Pair>& in, T_List_Save<Int_Pair>& out) {
  // Sorted by position, then length, as the list sort orders them; a vector
  // keeps long lists of ranges cheap to sort.
  std::vector<Int_Pair> sorted;
  sorted.reserve(in.Get_cnt());
  for (Int_Pair* r = in.Get_first(); r != nullptr; r = in.Get_next()) sorted.push_back(*r);
  std::sort(sorted.begin(), sorted.end(),
            [](const Int_Pair& a, const Int_Pair& b) { return a.compare1(1, b) == 1; });
  // Ranges that touch, overlap or nest become one, so the result is disjoint.
  bool open = false;
  long long begin = 0;
  long long end = 0;
  for (const Int_Pair& r : sorted) {
    const long long r_end = static_cast<long long>(r.Get_pos0()) + r.Get_len();
    if (open && r.Get_pos0() <= end) {
      end = std::max(end, r_end);
      continue;
    }
    if (open)
      out.Add_copy(Int_Pair(static_cast<int32_t>(begin), static_cast<int32_t>(end - begin)));
    open = true;
    begin = r.Get_pos0();
    end = r_end;
  }
  if (open) out.Add_copy(Int_Pair(static_cast<int32_t>(begin), static_cast<int32_t>(end - begin)));
}

void Compare_Sub::Byte_To_Char_Range(int& pos, int& len, int& passed, int& scan,
                                     const std::string& text) {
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
                                  int& count, const std::string& record, Unmatch_tally* running) {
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
    const int size = static_cast<int>(record.size());
    std::string range_text;
    const auto unmatched = [&](int p, int n) {
      Edit_Pos_Len(p + 1, n, range_text);
      text += range_text;
      if (running != nullptr) running->Tally(Int_Pair(p, n));
    };
    int a = 0;
    for (Int_Pair* r = list.Get_first(); r != nullptr; r = list.Get_next()) {
      if (a < r->Get_pos0()) unmatched(a, r->Get_pos0() - a);
      a = r->Get_pos0() + r->Get_len();
    }
    if (a < size) unmatched(a, size - a);
    return;
  }
  (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub Put_Result no error  "
                                  << " lk_1_function : " << kind)
      .Pause_exit();
}

void Compare_Sub::Edit_Pos_Len(int a, int b, std::string& text) {
  text.assign(1, '{');
  Append_number(text, a);
  text += '-';
  Append_number(text, b);
  text += '}';
}
