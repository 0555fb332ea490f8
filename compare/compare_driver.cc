// Compare_Sub::Compare: one comparison block from its specification to its
// result files.
//
// The driver compares nothing itself: it loads the records, checks the line
// ranges, builds the key records, and for every range decides which arrays the
// aligner and the report get, writes the body to a temporary file and then the
// result file as header followed by a copy of that body.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>

#include "common/debug_trace.h"
#include "common/diagnostics.h"
#include "common/file_basis.h"
#include "common/warning.h"
#include "compare/compare_sub.h"
#include "compare/record_loader.h"
#include "compare/same_bytes.h"
#include "platform/clock.h"

namespace {

constexpr int kResult_all_match = 2;
constexpr int kResult_not_compared = 5;
constexpr int kPositional = 1;
// Reads of up to 64 KiB come from the system cache much faster than larger ones.
constexpr std::size_t kCopy_buffer_size = 64 * 1024;

const char* const kCompare_heading = " ========= Compare 回目 : ======  ";

// Opens `file` for writing a result or body file: TAB, line feed, line feed.
void Open_output(File_Basis& file, const std::string& name, int line) {
  file.Open(File_Basis::kOut_text, name, kUnit_compare, line, 0);
  file.Set_Separate(1, '\t');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
}

// Lists an output file in the pass file: its name and the pass file's field
// separator.
void Append_to_pass(const std::string& name) {
  if (p_file_pass == nullptr) return;
  p_file_pass->Get_stream() << name;
  p_file_pass->Put_Separate(1, 1);
}

// The record that opens every trace in the debug file: unit, line number.
void Write_trace_heading(int line) {
  p_file_debug->Get_stream() << kUnit_compare;
  p_file_debug->Put_Separate(1, 1);
  p_file_debug->Get_stream() << line;
  p_file_debug->Put_Separate(2, 1);
}

// Trace points 1 to 4: a pair of arrays under their trace names.
void Trace_arrays(int point, int line, T_Array<Wk_Record>* old_array, const char* old_name,
                  T_Array<Wk_Record>* new_array, const char* new_name) {
  if (old_array == nullptr || !Is_trace_point_active(point) || p_file_debug == nullptr) return;
  Write_trace_heading(line);
  old_array->Set_name(old_name);
  new_array->Set_name(new_name);
  old_array->Print1(1, 1, *p_file_debug, nullptr, " , ", 1);
  new_array->Print1(1, 1, *p_file_debug, nullptr, " , ", 1);
}

// Trace point 5: the index table of `count` old positions, ten to a line, each
// line led by the position of its first value.
void Trace_index_table(int line, const int32_t* table, int count) {
  if (!Is_trace_point_active(5) || p_file_debug == nullptr) return;
  File_Basis& debug = *p_file_debug;
  Write_trace_heading(line);
  debug.Get_stream() << " wkl_p_index0_old_to_new_tables ";
  debug.Put_Separate(2, 1);
  for (int i = 0; i < count; ++i) {
    if (i % 10 == 0) {
      debug.Get_stream() << " ";
      debug.Put_Separate(2, 1);
      debug.Get_stream() << i;
      debug.Put_Separate(1, 1);
    }
    debug.Get_stream() << table[i];
    debug.Put_Separate(1, 1);
  }
  debug.Get_stream() << "  ";
  debug.Put_Separate(2, 1);
}

T_Array_Save<Wk_Record>* New_record_array(int capacity, const char* name, const char* failure,
                                          const char* label) {
  auto* array = new (std::nothrow) T_Array_Save<Wk_Record>(capacity, name);
  if (array == nullptr) {
    (Fatal(kUnit_compare, __LINE__) << failure << label << capacity).Pause_exit(kExit_fatal);
  }
  return array;
}

T_Array_Virtual<Wk_Record>* New_window(T_Array<Wk_Record>& base, int begin, int length,
                                       const char* failure, const char* label) {
  auto* window = new (std::nothrow) T_Array_Virtual<Wk_Record>(base, begin, length);
  if (window == nullptr) {
    (Fatal(kUnit_compare, __LINE__) << failure << label << length).Pause_exit(kExit_fatal);
  }
  return window;
}

// One empty key position list per record.
T_List_Save<Int_Pair>* New_position_lists(int count, const char* label) {
  auto* lists = new (std::nothrow) T_List_Save<Int_Pair>[static_cast<std::size_t>(count)];
  if (lists == nullptr) {
    (Fatal(kUnit_compare, __LINE__)
     << "  T_List_Save<Int_Pair> getmain error  ;  " << label << count)
        .Pause_exit(kExit_fatal);
  }
  return lists;
}

Unmatch_tally* New_unmatch_list() {
  auto* list = new (std::nothrow) Unmatch_tally;
  if (list == nullptr) {
    (Fatal(kUnit_compare, __LINE__) << "  T_List_Save<Int_Pair> getmain error  ;  ")
        .Pause_exit(kExit_fatal);
  }
  return list;
}

// Appends the whole of the input of `from` to `to` as the bytes stand.
void Copy_bytes(File_Basis& from, File_Basis& to) {
  std::unique_ptr<char[]> buffer(new char[kCopy_buffer_size]);
  for (;;) {
    const std::size_t got = from.Read_bytes(buffer.get(), kCopy_buffer_size);
    if (got == 0) return;
    to.Write_bytes(std::string_view(buffer.get(), got));
  }
}

// A body goes to a new file: a large file emptied in place is written out by
// the file system when it is closed again, which costs more than the body.
void Remove_old_body(const std::string& name) {
  std::error_code ignored;  // what cannot be removed is left to the open
  std::filesystem::remove(name, ignored);
}

template <class T>
void Delete_and_clear(T*& pointer) {
  delete pointer;
  pointer = nullptr;
}
template <class T>
void Delete_array_and_clear(T*& pointer) {
  delete[] pointer;
  pointer = nullptr;
}

// A text file always yields a record; an empty binary file yields none.
bool Is_empty_file(const std::string& name) {
  std::error_code error;
  return std::filesystem::file_size(name, error) == 0 && !error;
}

bool Any_compare_trace_active() {
  for (int point = 1; point <= 5; ++point) {
    if (Is_trace_point_active(point)) return true;
  }
  return false;
}

// The key record of every record, and for each record the pieces of it that
// form its key. The key arrays have room for at least one slot, as every array
// must, even when a file holds no record.
void Build_key_arrays(Compare_Sub& s) {
  s.p_Wk_Record_tbl_key_old_x =
      New_record_array(std::max(s.cnt_file_old, 1), "T old_x table ",
                       "  old_x table getmain error  ;  ", " lk_2_limit_old : ");
  s.p_Wk_Record_tbl_key_new_y =
      New_record_array(std::max(s.cnt_file_new, 1), "T new_y table ",
                       "  new_y table getmain error  ;  ", " lk_3_limit_new : ");
  s.p_Int_Pair_list_key_old_x = New_position_lists(s.p_Wk_Record_tbl_old_x->Get_cnt_element(),
                                                   " p_Wk_Record_tbl_old_x->Get_cnt_element() : ");
  s.p_Int_Pair_list_key_new_y = New_position_lists(s.p_Wk_Record_tbl_new_y->Get_cnt_element(),
                                                   " p_Wk_Record_tbl_new_y->Get_cnt_element() : ");
  Set_from_array(*s.p_Wk_Record_tbl_key_old_x, 1, 1, *s.p_Wk_Record_tbl_old_x, s.key_data,
                 s.p_Int_Pair_list_key_old_x, "Old File");
  Set_from_array(*s.p_Wk_Record_tbl_key_new_y, 1, 1, *s.p_Wk_Record_tbl_new_y, s.key_data,
                 s.p_Int_Pair_list_key_new_y, "New File");
  Trace_arrays(2, __LINE__, s.p_Wk_Record_tbl_key_old_x, " p_Wk_Record_tbl_key_old_x",
               s.p_Wk_Record_tbl_key_new_y, " p_Wk_Record_tbl_key_new_y");
}

// The windows of line range `range` onto the record arrays, and onto the key
// arrays when there are any.
void Open_windows(Compare_Sub& s, const Range_Old_New_Compare& range) {
  const int old_begin = range.Get_pos_old(1) - 1;
  const int new_begin = range.Get_pos_new(1) - 1;
  const int old_length = range.Get_len_old(1, s.p_Wk_Record_tbl_compare_old_x->Get_cnt_element());
  const int new_length = range.Get_len_new(1, s.p_Wk_Record_tbl_compare_new_y->Get_cnt_element());
  const char* const old_failure = "  Wk_Record_tbl_old_x_virtual getmain error  ;  ";
  const char* const new_failure = "  Wk_Record_tbl_new_y_virtual getmain error  ;  ";
  s.p_Wk_Record_tbl_old_x_virtual =
      New_window(*s.p_Wk_Record_tbl_old_x, old_begin, old_length, old_failure, " wkl_len_old_x : ");
  s.p_Wk_Record_tbl_new_y_virtual =
      New_window(*s.p_Wk_Record_tbl_new_y, new_begin, new_length, new_failure, " wkl_len_new_y : ");
  if (s.p_Wk_Record_tbl_key_old_x == nullptr) return;
  s.p_Wk_Record_tbl_old_x_key_virtual = New_window(*s.p_Wk_Record_tbl_key_old_x, old_begin,
                                                   old_length, old_failure, " wkl_len_old_x : ");
  s.p_Wk_Record_tbl_new_y_key_virtual = New_window(*s.p_Wk_Record_tbl_key_new_y, new_begin,
                                                   new_length, new_failure, " wkl_len_new_y : ");
  s.p_Int_Pair_list_key_old_x_virtual = s.p_Int_Pair_list_key_old_x + old_begin;
  s.p_Int_Pair_list_key_new_y_virtual = s.p_Int_Pair_list_key_new_y + new_begin;
}

void Close_windows(Compare_Sub& s) {
  Delete_and_clear(s.p_Wk_Record_tbl_old_x_virtual);
  Delete_and_clear(s.p_Wk_Record_tbl_new_y_virtual);
  Delete_and_clear(s.p_Wk_Record_tbl_old_x_key_virtual);
  Delete_and_clear(s.p_Wk_Record_tbl_new_y_key_virtual);
  s.p_Int_Pair_list_key_old_x_virtual = nullptr;
  s.p_Int_Pair_list_key_new_y_virtual = nullptr;
  Delete_and_clear(s.p_Int_Pair_list_unmatch_old_x);
  Delete_and_clear(s.p_Int_Pair_list_unmatch_new_y);
}

// The configured alignment of a block whose records are not all equal by
// position; fills `table` and writes the record lines into `body`.
int Align_and_report(Compare_Sub& s, File_Basis& body, int32_t* table, int first_code) {
  for (int i = 0; i < s.cnt_file_old; ++i) table[i] = -1;
  // The most specific pair that exists is aligned: key windows, record
  // windows, key arrays, record arrays.
  T_Array<Wk_Record>* old_array = s.p_Wk_Record_tbl_old_x;
  T_Array<Wk_Record>* new_array = s.p_Wk_Record_tbl_new_y;
  T_List_Save<Int_Pair>* lists_old = nullptr;
  T_List_Save<Int_Pair>* lists_new = nullptr;
  if (s.p_Wk_Record_tbl_key_old_x != nullptr) {
    old_array = s.p_Wk_Record_tbl_key_old_x;
    new_array = s.p_Wk_Record_tbl_key_new_y;
    lists_old = s.p_Int_Pair_list_key_old_x;
    lists_new = s.p_Int_Pair_list_key_new_y;
  }
  if (s.p_Wk_Record_tbl_old_x_virtual != nullptr) {
    old_array = s.p_Wk_Record_tbl_old_x_virtual;
    new_array = s.p_Wk_Record_tbl_new_y_virtual;
  }
  if (s.p_Wk_Record_tbl_old_x_key_virtual != nullptr) {
    old_array = s.p_Wk_Record_tbl_old_x_key_virtual;
    new_array = s.p_Wk_Record_tbl_new_y_key_virtual;
    lists_old = s.p_Int_Pair_list_key_old_x_virtual;
    lists_new = s.p_Int_Pair_list_key_new_y_virtual;
  }
  s.p_Wk_Record_tbl_compare_old_x = old_array;
  s.p_Wk_Record_tbl_compare_new_y = new_array;

  int code = first_code;
  if (s.sw_kind_compare_file != kPositional) {
    const bool tolerant = s.key_data.Get_kind_sep_pos() == "UNMATCH";
    code = s.aligner.Compare_Array(s.sw_kind_compare_file, tolerant ? 101 : 1, old_array, new_array,
                                   table, 1, tolerant ? s.key_data.Get_unmatch_num() : 0);
  } else {
    const int paired = std::min(old_array->Get_cnt_element(), new_array->Get_cnt_element());
    for (int i = 0; i < paired; ++i) table[i] = i;
  }

  // Records are always reported whole, never as their keys.
  if (old_array == s.p_Wk_Record_tbl_key_old_x) {
    old_array = s.p_Wk_Record_tbl_old_x;
    new_array = s.p_Wk_Record_tbl_new_y;
  } else if (old_array == s.p_Wk_Record_tbl_old_x_key_virtual) {
    old_array = s.p_Wk_Record_tbl_old_x_virtual;
    new_array = s.p_Wk_Record_tbl_new_y_virtual;
  }
  s.p_Wk_Record_tbl_compare_old_x = old_array;
  s.p_Wk_Record_tbl_compare_new_y = new_array;

  s.time_end = Now_seconds();
  s.Put_Result(1, body, old_array, new_array, table, lists_old, lists_new);
  Trace_index_table(__LINE__, table, old_array->Get_cnt_element());
  return code;
}

// One line range (or the whole files when `range` is null): aligns, writes the
// body to the temporary file, then the result file as header and body, and
// lists it in the pass file.
int Compare_range(Compare_Sub& s, const std::string& base, int number, int k,
                  Range_Old_New_Compare* range, bool known_equal, int32_t* table) {
  const int cnt_range = s.list_range.Get_cnt();
  if (cnt_range > 1)
    Trace(kUnit_compare, __LINE__) << kCompare_heading << number << " - " << k << '\n';
  s.cnt_match_all = 0;
  s.cnt_match_key = 0;
  s.cnt_unmatch_old = 0;
  s.cnt_unmatch_new = 0;
  s.result_text = "不一致";
  s.p_Wk_Record_tbl_compare_old_x = s.p_Wk_Record_tbl_old_x;
  s.p_Wk_Record_tbl_compare_new_y = s.p_Wk_Record_tbl_new_y;
  if (range != nullptr) Open_windows(s, *range);
  s.p_Int_Pair_list_unmatch_old_x = New_unmatch_list();
  s.p_Int_Pair_list_unmatch_new_y = New_unmatch_list();
  Trace_arrays(3, __LINE__, s.p_Wk_Record_tbl_old_x_virtual, " p_Wk_Record_tbl_old_x_virtual",
               s.p_Wk_Record_tbl_new_y_virtual, " p_Wk_Record_tbl_new_y_virtual");
  Trace_arrays(4, __LINE__, s.p_Wk_Record_tbl_old_x_key_virtual,
               " p_Wk_Record_tbl_old_x_key_virtual", s.p_Wk_Record_tbl_new_y_key_virtual,
               " p_Wk_Record_tbl_new_y_key_virtual");
  if (s.p_Wk_Record_tbl_old_x_virtual != nullptr) {
    s.p_Wk_Record_tbl_compare_old_x = s.p_Wk_Record_tbl_old_x_virtual;
    s.p_Wk_Record_tbl_compare_new_y = s.p_Wk_Record_tbl_new_y_virtual;
  }

  const std::string result_name =
      base + std::to_string(number) + (cnt_range > 1 ? "-" + std::to_string(k) : "") + ".dat";
  const std::string body_name = base + "tempfile.dat";
  Remove_old_body(body_name);
  File_Basis body;
  Open_output(body, body_name, __LINE__);

  const int first_code =
      known_equal ? kResult_all_match
                  : s.aligner.Compare_Array(kPositional, 1, s.p_Wk_Record_tbl_compare_old_x,
                                            s.p_Wk_Record_tbl_compare_new_y, table, 1, 0);
  int code = first_code;
  if (first_code == kResult_all_match) {
    s.time_end = Now_seconds();
    s.cnt_match_all =
        known_equal ? s.cnt_file_old : s.p_Wk_Record_tbl_compare_old_x->Get_cnt_element();
    s.result_text = " 全部一致 ";
    s.Put_Result(2, body, s.p_Wk_Record_tbl_compare_old_x, s.p_Wk_Record_tbl_compare_new_y, table,
                 nullptr, nullptr);
  } else {
    code = Align_and_report(s, body, table, first_code);
  }

  body.Close();
  body.Open(File_Basis::kIn_text, body_name, kUnit_compare, __LINE__, 0);
  File_Basis result;
  Open_output(result, result_name, __LINE__);
  s.Print1(3, result, number, nullptr, range, 0, 0);
  Copy_bytes(body, result);
  body.Close();
  result.Close();
  Append_to_pass(result_name);
  Close_windows(s);
  return code;
}

}  // namespace

int Compare_Sub::Compare(const std::string& base, int& counter) {
  const int number = ++counter;
  Trace(kUnit_compare, __LINE__) << kCompare_heading << number << '\n';
  warning_log.Set_Heading(" ---------------  Compare 回目 : " + std::to_string(number));

  const std::string single_result = base + std::to_string(number) + ".dat";
  // A block that is not compared still gets its result file: the header alone.
  auto write_header_only = [&]() {
    File_Basis result;
    Open_output(result, single_result, __LINE__);
    Print1(3, result, number, nullptr, nullptr, 0, 0);
    result.Close();
    Append_to_pass(single_result);
  };

  int code = kResult_not_compared;
  int32_t* index_table = nullptr;
  const int cnt_range = list_range.Get_cnt();
  const bool by_key = !key_data.Get_kind_sep_pos().empty();

  if (sw_error == 1 || key_data.sw_error == 1) {
    write_header_only();
    return code;
  }

  p_Wk_Record_tbl_compare_old_x = nullptr;
  p_Wk_Record_tbl_compare_new_y = nullptr;
  time_start = Now_seconds();
  cnt_file_old = Get_cnt_record(name_file_old);
  cnt_file_new = Get_cnt_record(name_file_new);

  const int load_function = sw_binary_file == 1 ? kLoad_binary : kLoad_text;
  // Byte-identical files match record for record: when nothing else in the
  // block looks at the records, they are read and counted but not kept, and
  // the positional pass is known to find every pair equal.
  const bool known_equal = !by_key && cnt_range == 0 && !Any_compare_trace_active() &&
                           (sw_binary_file != 1 || !Is_empty_file(name_file_old)) &&
                           Have_same_bytes(name_file_old, name_file_new);
  if (known_equal) {
    cnt_file_old = Count_from_file(load_function, 1, name_file_old, limit_size_record);
    cnt_file_new = Count_from_file(load_function, 1, name_file_new, limit_size_record);
  } else {
    p_Wk_Record_tbl_old_x = New_record_array(
        cnt_file_old, "T old_x table ", "  old_x table getmain error  ;  ", " lk_2_limit_old : ");
    p_Wk_Record_tbl_new_y = New_record_array(
        cnt_file_new, "T new_y table ", "  new_y table getmain error  ;  ", " lk_3_limit_new : ");
    aligner.Get_index_table(cnt_file_old, index_table);
    Set_from_file(*p_Wk_Record_tbl_old_x, load_function, 1, name_file_old, limit_size_record);
    Set_from_file(*p_Wk_Record_tbl_new_y, load_function, 1, name_file_new, limit_size_record);
    cnt_file_old = p_Wk_Record_tbl_old_x->Get_cnt_element();
    cnt_file_new = p_Wk_Record_tbl_new_y->Get_cnt_element();
  }

  // Every range is checked, so that each one that does not fit is reported.
  bool ranges_fit = true;
  {
    int position = 0;
    const auto* tail = list_range.Get_tail_node();
    for (auto* node = list_range.Get_head_node()->p_next; node != tail; node = node->p_next) {
      if (node->p_element->Check_Relation(1, &cnt_file_old, &cnt_file_new, ++position) == 1) {
        ranges_fit = false;
      }
    }
  }
  if (!ranges_fit) {
    sw_error = 1;
    time_end = Now_seconds();
    write_header_only();
  } else {
    Trace_arrays(1, __LINE__, p_Wk_Record_tbl_old_x, " p_Wk_Record_tbl_old_x",
                 p_Wk_Record_tbl_new_y, " p_Wk_Record_tbl_new_y");
    if (by_key) Build_key_arrays(*this);
    // With no line range the files are compared once, as a whole.
    const auto* tail = list_range.Get_tail_node();
    auto* node = list_range.Get_head_node()->p_next;
    int k = 0;
    do {
      Range_Old_New_Compare* range = node != tail ? node->p_element : nullptr;
      code = Compare_range(*this, base, number, ++k, range, known_equal, index_table);
      if (node != tail) node = node->p_next;
    } while (node != tail);
  }

  Delete_and_clear(p_Wk_Record_tbl_old_x);
  Delete_and_clear(p_Wk_Record_tbl_new_y);
  Delete_and_clear(p_Wk_Record_tbl_key_old_x);
  Delete_and_clear(p_Wk_Record_tbl_key_new_y);
  Delete_array_and_clear(p_Int_Pair_list_key_old_x);
  Delete_array_and_clear(p_Int_Pair_list_key_new_y);
  aligner.Free_index_table(index_table);
  p_Wk_Record_tbl_compare_old_x = nullptr;
  p_Wk_Record_tbl_compare_new_y = nullptr;
  if (cnt_range > 1 && code != kResult_not_compared) code = 0;
  return code;
}
