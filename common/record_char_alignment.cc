#include "common/record_char_alignment.h"

#include <algorithm>
#include <new>

#include "align/t_compare.h"
#include "base/allocation.h"
#include "base/diagnostics.h"
#include "containers/int_node.h"
#include "containers/t_array_virtual.h"
#include "platform/lead_byte.h"

namespace {

using Pair_list = Record_char_alignment::Pair_list;
using Char_table = T_Array_Save<Wk_Char>;
using Char_window = T_Array_Virtual<Wk_Char>;

// The alignment used inside a record when none was specified: a positional
// block may leave the record kind unset, and the edit-script alignment is what
// every other block gets by default.
constexpr int kDefault_record_kind = kSw_sed_compare;

std::unique_ptr<Pair_list> New_pair_list(const char* name) {
  return std::unique_ptr<Pair_list>(New_or<Pair_list>(
      [] {
        (Fatal(kUnit_compare, __LINE__) << "  T_List_Save<Int_Pair> getmain error  ;  ")
            .Pause_exit();
      },
      name));
}

std::unique_ptr<Char_table> New_char_table(int length, const char* name, const char* message,
                                           const char* label) {
  return std::unique_ptr<Char_table>(New_or<Char_table>(
      [&] { (Fatal(kUnit_compare, __LINE__) << message << label << length).Pause_exit(); },
      std::max(length, 1), name));
}

std::unique_ptr<Char_window> New_window(Char_table& table, const Int_Pair& range,
                                        const char* message, const char* label) {
  return std::unique_ptr<Char_window>(New_or<Char_window>(
      [&] { (Fatal(kUnit_compare, __LINE__) << message << label << range.Get_len()).Pause_exit(); },
      table, range.Get_pos0(), range.Get_len()));
}

// The key ranges of a record as the comparison uses them: cut to the record,
// empty ones dropped, so that no range reaches outside the text.
std::unique_ptr<Pair_list> Key_ranges(const Pair_list* keys, const char* name, int length) {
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

std::unique_ptr<int32_t[]> New_index_table(int count) {
  T_Compare<Wk_Char, Int_Node> aligner;
  int32_t* table = nullptr;
  aligner.Get_index_table(count, table);
  return std::unique_ptr<int32_t[]>(table);
}

}  // namespace

int Char_width(const std::string& text, std::size_t i, bool multi) {
  return multi && i + 1 < text.size() && Is_lead_byte(static_cast<unsigned char>(text[i])) ? 2 : 1;
}

Record_char_alignment::Record_char_alignment(const std::string& old_text,
                                             const std::string& new_text, const Pair_list* key_old,
                                             const Pair_list* key_new, bool multi)
    : old_text_(old_text),
      new_text_(new_text),
      multi_(multi),
      len_old_(static_cast<int>(old_text.size())),
      len_new_(static_cast<int>(new_text.size())) {
  keys_old_ = Key_ranges(key_old, "lk_p4_pos0_len_key_old_list", len_old_);
  keys_new_ = Key_ranges(key_new, "lk_p5_pos0_len_key_new_list", len_new_);
  not_key_old_ = New_pair_list("wkl_p_pos0_len_not_key_old_list");
  not_key_new_ = New_pair_list("wkl_p_pos0_len_not_key_new_list");
  Int_Pair staging;
  staging.Complement(1, keys_old_.get(), not_key_old_.get(), 0, len_old_);
  staging.Complement(1, keys_new_.get(), not_key_new_.get(), 0, len_new_);

  table_old_ = New_char_table(len_old_, "T old_x table ", "  old_x table getmain error  ;  ",
                              " lk_2_limit_old : ");
  table_new_ = New_char_table(len_new_, "T new_y table ", "  new_y table getmain error  ;  ",
                              " lk_3_limit_new : ");
  Wk_Char work;
  Wk_Char::Set_tbl_from_string(work, multi ? 1 : 2, old_text, *table_old_);
  Wk_Char::Set_tbl_from_string(work, multi ? 1 : 2, new_text, *table_new_);
  old_to_new_ = New_index_table(len_old_);
  new_to_old_ = New_index_table(len_new_);
}

Record_char_alignment::~Record_char_alignment() = default;

int Record_char_alignment::Align(int kind) {
  if (kind == 0) kind = kDefault_record_kind;
  std::vector<char> trail_old, trail_new;
  if (multi_) {
    trail_old = Trail_flags(old_text_);
    trail_new = Trail_flags(new_text_);
  }
  T_Compare<Wk_Char, Int_Node> aligner;
  int result = 5;
  Int_Pair* range_old = not_key_old_->Get_first();
  Int_Pair* range_new = not_key_new_->Get_first();
  for (; range_old != nullptr && range_new != nullptr;
       range_old = not_key_old_->Get_next(), range_new = not_key_new_->Get_next()) {
    std::unique_ptr<Char_window> window_old =
        New_window(*table_old_, *range_old, "  wkl_p_Wk_Char_table_old_virtual getmain error  ;  ",
                   " wkl_p_pos0_len_old->len : ");
    std::unique_ptr<Char_window> window_new =
        New_window(*table_new_, *range_new, "  wkl_p_Wk_Char_table_new_virtual getmain error  ;  ",
                   " wkl_p_pos0_len_new->len : ");
    result = aligner.Compare_Array(kind, 1, window_old.get(), window_new.get(),
                                   old_to_new_.get() + range_old->Get_pos0(), 2, 0);
    if (multi_) {
      Keep_whole_characters(old_to_new_.get(), range_old->Get_pos0(), range_old->Get_len(),
                            trail_old, trail_new);
    }
  }
  aligner.Make_index_new_to_old(len_old_, len_new_, old_to_new_.get(), new_to_old_.get());
  return result;
}

std::unique_ptr<Pair_list> Record_char_alignment::Matched(const int32_t* index0, int count,
                                                          const Pair_list* keys) const {
  std::unique_ptr<Pair_list> matched = New_pair_list(" ");
  Add_match_ranges(index0, count, *matched);
  if (keys != nullptr) matched->Append_copies(*keys);
  std::unique_ptr<Pair_list> merged = New_pair_list(" ");
  Merge_ranges(*matched, *merged);
  return merged;
}

std::unique_ptr<Pair_list> Record_char_alignment::Matched_old() const {
  return Matched(old_to_new_.get(), len_old_, keys_old_.get());
}

std::unique_ptr<Pair_list> Record_char_alignment::Matched_new() const {
  return Matched(new_to_old_.get(), len_new_, keys_new_.get());
}

void Add_match_ranges(const int32_t* index0, int count, T_List_Save<Int_Pair>& list) {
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

void Merge_ranges(T_List_Save<Int_Pair>& in, T_List_Save<Int_Pair>& out) {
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

std::vector<Int_Pair> Unmatched_gaps(T_List_Save<Int_Pair>& matched, int size) {
  std::vector<Int_Pair> gaps;
  int a = 0;
  for (Int_Pair* r = matched.Get_first(); r != nullptr; r = matched.Get_next()) {
    if (a < r->Get_pos0()) gaps.emplace_back(a, r->Get_pos0() - a);
    a = r->Get_pos0() + r->Get_len();
  }
  if (a < size) gaps.emplace_back(a, size - a);
  return gaps;
}
