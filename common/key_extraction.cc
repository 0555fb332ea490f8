// Cutting the key out of a record by the key definition.
#include <algorithm>
#include <cstdint>
#include <new>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/key_data.h"
#include "common/warning.h"
#include "common/wk_record.h"
#include "containers/int_node.h"
#include "containers/int_pair.h"
#include "containers/t_list.h"
#include "platform/lead_byte.h"

namespace {

// The text with every run of ASCII spaces shortened to one space; a
// double-byte character is copied whole and never taken for a space.
std::string Collapse_spaces(std::string_view text) {
  std::string result;
  result.reserve(text.size());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const char c = text[i];
    if (Is_lead_byte(static_cast<unsigned char>(c))) {
      result.append(text, i, 2);
      i += 2;
      continue;
    }
    result.push_back(c);
    ++i;
    if (c == ' ') {
      while (i < n && text[i] == ' ') ++i;
    }
  }
  return result;
}

// Element 0 is -1, an imaginary separator just before the first byte; element
// k is the position of the k-th separator byte. Trail bytes of double-byte
// characters are never separators.
std::vector<int32_t> Separator_positions(std::string_view text, char separator) {
  std::vector<int32_t> positions;
  try {
    positions.push_back(-1);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (Is_lead_byte(static_cast<unsigned char>(text[i]))) {
        ++i;
      } else if (text[i] == separator) {
        positions.push_back(static_cast<int32_t>(i));
      }
    }
  } catch (const std::bad_alloc&) {
    Memory_failure(kUnit_common, __LINE__, (positions.size() + 1) * sizeof(int32_t));
  }
  return positions;
}

// Trace point 8: the separator list, in the list print, to the debug trace file.
void Trace_separators(int line, const std::vector<int32_t>& separators) {
  File_Basis& file = *p_file_debug;
  Put_trace_heading(file, kUnit_common, line);
  T_List_Save<Int_Node> list("lk_p3_pos0_separate_list");
  Int_Node node;
  for (int32_t position : separators) {
    node.Set_value(position);
    list.Add_copy(node);
  }
  list.Print1(1, 1, file, nullptr, 0);
}

const char* const kData_label = "                                          データ ";
const char* const kRecord_label = "                       レコード No , Old New識別 ";
const char* const kStart_label = "                                        計算位置 ";

}  // namespace

void Key_Data::Put_entry_description(int line, int i) const {
  if (kind_sep_pos == kKind_sep) {
    warning_log.Put_Warning(
        2, kUnit_common, line, " Key 種類 ,区切文字 ,Sep 位置 ,Sepからの位置,長さ",
        kind_sep_pos + " : " + Separator_text() + " : " + std::to_string(pos_sep[i]) + " : " +
            std::to_string(pos_col[i]) + " : " + std::to_string(len[i]),
        kNo_value);
  } else {
    warning_log.Put_Warning(
        2, kUnit_common, line, " Key                            種類 , 位置 ,長さ",
        kind_sep_pos + " : " + std::to_string(pos_col[i]) + " : " + std::to_string(len[i]),
        kNo_value);
  }
}

// Field i starts at start[i] and is length[i] bytes long; a length of -1
// leaves it out. 64 bits: positions from the key lines may be as large as
// int32 allows.
struct Key_Data::Key_fields {
  int64_t start[kLimit_pos_len_table];
  int64_t length[kLimit_pos_len_table];
};

void Key_Data::Put_field_warning(int line, std::initializer_list<Warning_item> lines,
                                 std::string_view text, int record_no, const std::string& label,
                                 int i) const {
  for (const Warning_item& item : lines) {
    warning_log.Put_Warning(1, kUnit_common, line, item.message, item.value, kNo_value);
  }
  warning_log.Put_Warning(1, kUnit_common, line, kData_label, std::string(text), kNo_value);
  warning_log.Put_Warning_Int(1, kUnit_common, line, kRecord_label, record_no, label);
  Put_entry_description(line, i);
}

// A SEP field's position counts from the byte behind its separator; a field
// behind a separator the record does not have is left out.
void Key_Data::Place_behind_separators(std::string_view text,
                                       const std::vector<int32_t>& separators, Key_fields& fields,
                                       int record_no, const std::string& label) const {
  const int64_t cnt_separators = static_cast<int64_t>(separators.size());
  for (int i = 0; i < cnt_pos_len; ++i) {
    if (pos_sep[i] <= 0) continue;
    if (pos_sep[i] < cnt_separators) {
      fields.start[i] += separators[pos_sep[i]] + 1;
      continue;
    }
    fields.length[i] = -1;
    Put_field_warning(__LINE__, {{" 存在しないセパレータ位置番号指定　エラー　      ", kNo_value}},
                      text, record_no, label, i);
  }
}

// Open lengths: a POS field runs to the end of the record, any other field to
// the next separator behind its own, or to the end of the record.
void Key_Data::Resolve_open_lengths(std::string_view text, const std::vector<int32_t>& separators,
                                    Key_fields& fields) const {
  const int64_t n = static_cast<int64_t>(text.size());
  for (int i = 0; i < cnt_pos_len; ++i) {
    if (fields.length[i] != 0) continue;
    const int64_t next = int64_t{pos_sep[i]} + 1;
    if (kind_sep_pos != kKind_pos && next >= 0 && next < static_cast<int64_t>(separators.size())) {
      fields.length[i] = separators[next] - fields.start[i];
    } else {
      fields.length[i] = n - fields.start[i];
    }
  }
}

// The key: the fields side by side. A field that starts beyond the record is
// left out, one that runs past its end is shortened; both are reported.
std::string Key_Data::Cut_fields(std::string_view text, Key_fields& fields, int record_no,
                                 const std::string& label) const {
  const int64_t n = static_cast<int64_t>(text.size());
  std::string key;
  for (int i = 0; i < cnt_pos_len; ++i) {
    int64_t& start = fields.start[i];
    int64_t& length = fields.length[i];
    if (length <= 0) continue;
    if (start >= n) {
      length = -1;
      Put_field_warning(__LINE__,
                        {{" Key 位置エラー 指定データSkip                   ", kNo_value},
                         {kStart_label, std::to_string(start)}},
                        text, record_no, label, i);
      continue;
    }
    if (start + length > n) {
      const int64_t given = length;
      length = n - start;
      Put_field_warning(
          __LINE__,
          {{" Key 位置 + 長さ > データ長さエラー みなした長さ ", std::to_string(length)},
           {kStart_label, std::to_string(start)},
           {"                                 　         長さ ", std::to_string(given)}},
          text, record_no, label, i);
    }
    key.append(text, static_cast<std::size_t>(start), static_cast<std::size_t>(length));
  }
  return key;
}

// The (position, length) pair of every field that was cut; open SEP fields
// add their computed length to the key, so that the same bytes cut at
// different places give different keys.
void Key_Data::Note_positions(const Key_fields& fields, T_List_Save<Int_Pair>& positions,
                              std::string& key) const {
  const bool by_separator = kind_sep_pos == kKind_sep;
  Int_Pair pair;
  for (int i = 0; i < cnt_pos_len; ++i) {
    if (fields.length[i] > 0) {
      // Both fit: the field lies inside the record.
      pair.Set_pos0(static_cast<int32_t>(fields.start[i]));
      pair.Set_len(static_cast<int32_t>(fields.length[i]));
      positions.Add_copy(pair);
    }
    if (by_separator && len[i] == 0) key.append(1, ' ').append(std::to_string(fields.length[i]));
  }
}

int Key_Data::Set_key_from_string(int function, const Wk_Record& source, Wk_Record& destination,
                                  T_List_Save<Int_Pair>* positions, int record_no,
                                  const std::string& label) {
  if (function != 1) {
    (Fatal::Raw() << kUnit_common << " : " << __LINE__
                  << " Key_Data::Set_key_from_string para no 1 エラー  " << function)
        .Pause_exit();
  }
  const std::string_view text = source.data_record;
  if (text.empty()) {
    destination.data_record.clear();
    return 1;
  }
  if (kind_sep_pos == kKind_unmatch) {
    destination.data_record = Collapse_spaces(text);
    return 1;
  }

  Key_fields fields;
  for (int i = 0; i < cnt_pos_len; ++i) {
    fields.start[i] = pos_col[i] == kNot_given ? 0 : pos_col[i] - 1;
    fields.length[i] = len[i];
  }
  std::vector<int32_t> separators;
  if (kind_sep_pos == kKind_sep) {
    separators = Separator_positions(text, id_separate);
    Place_behind_separators(text, separators, fields, record_no, label);
    if (Is_trace_point_active(8)) Trace_separators(__LINE__, separators);
  }
  Resolve_open_lengths(text, separators, fields);
  std::string key = Cut_fields(text, fields, record_no, label);
  if (positions != nullptr) Note_positions(fields, *positions, key);
  destination.data_record = std::move(key);
  return 1;
}
