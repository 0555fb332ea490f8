// The header of a result file and the entry of a block in the summary list.
//
// Both are the same block of lines (Put_Header); the result file adds the
// column heads of the record lines and their legend, the summary entry a
// closing rule. Every item goes through the record file's stream with its
// minimum width of one, so an empty text shows as a single space.
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "base/diagnostics.h"
#include "base/field_line.h"
#include "base/file_basis.h"
#include "common/result_format.h"
#include "compare/compare_sub.h"
#include "platform/clock.h"

namespace {

namespace rf = result_format;

const char* Kind_name(int32_t kind) {
  switch (kind) {
    case 1:
      return "SW_SIMPLE_COMPARE";
    case 2:
      return "SW_SED_COMPARE";
    default:
      return "SW_LCS_COMPARE";
  }
}

bool Is_named_kind(int32_t kind) { return kind >= 1 && kind <= 3; }

// A range of a running list with its count, in the form the header shows:
// "{" 1-based position "-" length "} " count "件 / ".
void Append_unmatch_entry(std::string& text, const Int_Pair& pair, int32_t tag) {
  text += '{';
  text += std::to_string(pair.Get_pos0() + 1);
  text += '-';
  text += std::to_string(pair.Get_len());
  text += "} ";
  text += std::to_string(tag);
  text += "件 / ";
}

// The text of a running list with its ranges in ascending order (position,
// then length), as the list's own sort orders them. The list itself is left
// as it is; a large comparison can record many thousands of distinct ranges,
// so they are sorted in a vector.
std::string Sorted_unmatch_text(const T_List_Save<Int_Pair>& list) {
  using Node = List_Node<Int_Pair>;
  std::vector<std::pair<const Int_Pair*, int32_t>> entries;
  entries.reserve(list.Get_cnt());
  const Node* tail = list.Get_tail_node();
  for (const Node* node = list.Get_head_node()->p_next; node != tail; node = node->p_next) {
    entries.emplace_back(node->p_element, node->tag);
  }
  std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
    return a.first->compare1(1, *b.first) == 1;
  });
  std::string text;
  for (const auto& [pair, tag] : entries) Append_unmatch_entry(text, *pair, tag);
  return text;
}

// The column heads of the record lines, in the order of their columns, and
// their legend; without hex columns the six hex heads are empty.
void Put_column_heads(File_Basis& file, bool hex) {
  (Field_line(file) << "").End();
  Field_line heads(file);
  for (const std::string_view head : rf::kHeads_front) heads << head;
  if (hex) {
    for (const std::string_view head : rf::kHeads_hex) heads << head;
  } else {
    for (std::size_t k = 0; k < rf::kHeads_hex.size(); ++k) heads << Bare_text{""};
  }
  for (const std::string_view head : rf::kHeads_back) heads << head;
  heads << "";
  heads.End();
  (Field_line(file) << rf::kLegend).End();
}

// One item of two texts.
std::string Joined(std::string_view first, std::string_view second) {
  std::string text(first);
  text += second;
  return text;
}

// The two range lines: the current range, or every range of the block (none
// when it has none). Lengths are printed as given, 0 for "to the end".
void Put_range_lines(File_Basis& file, const Range_Old_New_Compare* range,
                     const T_List_Save<Range_Old_New_Compare>& ranges) {
  if (range != nullptr) {
    (Field_line(file) << Joined(rf::kNew_range, rf::kNew_range_one) << range->Get_pos_new(1)
                      << rf::kRange_length << range->Get_len_new(999, 0) << "")
        .End();
    (Field_line(file) << Joined(rf::kOld_range, rf::kOld_range_one) << range->Get_pos_old(1)
                      << rf::kRange_length << range->Get_len_old(999, 0) << "")
        .End();
    return;
  }
  const auto* tail = ranges.Get_tail_node();
  Field_line line_new(file);
  line_new << Joined(rf::kNew_range, rf::kNew_range_all);
  for (const auto* node = ranges.Get_head_node()->p_next; node != tail; node = node->p_next) {
    const Range_Old_New_Compare* r = node->p_element;
    line_new << " (" << r->Get_pos_new(1) << "-" << r->Get_len_new(999, 0) << ")";
  }
  (line_new << "").End();
  Field_line line_old(file);
  line_old << Joined(rf::kOld_range, rf::kOld_range_all);
  for (const auto* node = ranges.Get_head_node()->p_next; node != tail; node = node->p_next) {
    const Range_Old_New_Compare* r = node->p_element;
    line_old << " (" << r->Get_pos_old(1) << "-" << r->Get_len_old(999, 0) << ")";
  }
  (line_old << "").End();
}

}  // namespace

void Compare_Sub::Print1(int function, File_Basis& file, int number, const void* /*list*/, void* p,
                         int /*tag*/, int /*c*/) const {
  if (function == 3) {
    const int count_old =
        p_Wk_Record_tbl_old_x_virtual ? p_Wk_Record_tbl_old_x_virtual->Get_cnt_element() : 0;
    const int count_new =
        p_Wk_Record_tbl_new_y_virtual ? p_Wk_Record_tbl_new_y_virtual->Get_cnt_element() : 0;
    Put_Header(3, file, number, static_cast<const Range_Old_New_Compare*>(p), count_old, count_new);
    file.Set_Separate(1, '\t');
    Put_column_heads(file, sw_binary_file == 1 || sw_hex_print == 1);
    return;
  }
  if (function == 1) {
    Put_Header(1, file, number, nullptr, 0, 0);
    file.Get_stream() << std::string(rf::kRule_width, '=');
    file.Put_Separate(2, 1);
    file.Put_empty_item();
    file.Put_Separate(3, 1);
    return;
  }
  (Fatal(kUnit_compare, __LINE__) << "  Compare_Sub print1 no error   "
                                  << " lk_1_function : " << function)
      .Pause_exit();
}

void Compare_Sub::Put_Header(int function, File_Basis& file, int number,
                             const Range_Old_New_Compare* range, int count_old,
                             int count_new) const {
  const bool list_form = function == 1 && list_range.Get_cnt() > 1;
  file.Set_Separate(1, ' ');

  std::string verdict = result_text;
  if (sw_error == 1 || key_data.sw_error == 1) {
    verdict = rf::kVerdict_parameter_error;
  } else if (list_form) {
    verdict = rf::kStars;
  }
  (Field_line(file) << rf::kTitle << number << verdict).End();
  (Field_line(file) << " ").End();
  (Field_line(file) << Local_date_time_text(" %c ")).End();

  Field_line line_new(file);
  line_new << rf::kNew_file << name_file_new << rf::kRecord_count << cnt_file_new;
  if (count_new != 0 && !list_form) line_new << " (" << count_new << ")";
  line_new << " ";
  line_new.End();
  Field_line line_old(file);
  line_old << rf::kOld_file << name_file_old << rf::kRecord_count << cnt_file_old;
  if (count_old != 0 && !list_form) line_old << " (" << count_old << ")";
  line_old << " ";
  line_old.End();

  if (sw_binary_file == 1) {
    (Field_line(file) << rf::kBinary_size << limit_size_record).End();
  }
  if (list_form) {
    (Field_line(file) << rf::kKey_match << rf::kStars << rf::kRecord_match << rf::kStars).End();
    (Field_line(file) << rf::kNew_unmatch << rf::kStars << rf::kOld_unmatch << rf::kStars).End();
  } else {
    (Field_line(file) << rf::kKey_match << cnt_match_key << rf::kRecord_match << cnt_match_all)
        .End();
    (Field_line(file) << rf::kNew_unmatch << cnt_unmatch_new << rf::kOld_unmatch << cnt_unmatch_old)
        .End();
  }

  // The unmatched ranges exist only while a comparison runs; the summary list
  // never shows them.
  const auto unmatch_text = [&](const T_List_Save<Int_Pair>* list) {
    if (function == 1 || list == nullptr) return std::string(rf::kStars);
    return Sorted_unmatch_text(*list);
  };
  (Field_line(file) << rf::kNew_unmatch_list << unmatch_text(p_Int_Pair_list_unmatch_new_y)).End();
  (Field_line(file) << rf::kOld_unmatch_list << unmatch_text(p_Int_Pair_list_unmatch_old_x)).End();

  if (Is_named_kind(sw_kind_compare_file)) {
    (Field_line(file) << rf::kKind_file << "sw_kind_compare_file"
                      << " : " << Kind_name(sw_kind_compare_file))
        .End();
  }
  if (Is_named_kind(sw_kind_compare_record)) {
    (Field_line(file) << rf::kKind_record << "sw_kind_compare_record"
                      << " : " << Kind_name(sw_kind_compare_record))
        .End();
  }
  (Field_line(file) << rf::kReplacement << char_replace).End();
  if (sw_byte_multi == 1) {
    (Field_line(file) << rf::kMulti_byte_one << "sw_byte_multi"
                      << " : "
                      << "SW_YES")
        .End();
  } else if (sw_byte_multi == 2) {
    (Field_line(file) << rf::kMulti_byte_two << "sw_byte_multi"
                      << " : "
                      << "SW_NO")
        .End();
  }
  if (sw_hex_print == 1) {
    (Field_line(file) << rf::kHex_print << "sw_hex_print"
                      << " : "
                      << "SW_YES")
        .End();
  }
  const long long seconds = static_cast<long long>(std::difftime(time_end, time_start));
  (Field_line(file) << rf::kSeconds << seconds).End();

  Put_range_lines(file, range, list_range);
  key_data.Print1(1, file);
}

void Compare_Sub::Put_Unmatch_List(const T_List_Save<Int_Pair>& list, std::string& text) const {
  text.clear();
  const auto* tail = list.Get_tail_node();
  for (const auto* node = list.Get_head_node()->p_next; node != tail; node = node->p_next) {
    Append_unmatch_entry(text, *node->p_element, node->tag);
  }
}
