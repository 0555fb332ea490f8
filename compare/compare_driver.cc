// Compare_Sub::Compare: one comparison block from its definition to its
// result files.
//
// The driver compares nothing itself: it loads the records, checks the line
// ranges, builds the key records, and for every range decides which arrays the
// aligner and the report get, writes the body to a temporary file and then the
// result file as header followed by a copy of that body.
#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "base/allocation.h"
#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/result_format.h"
#include "common/warning.h"
#include "compare/block_progress.h"
#include "compare/body_memory.h"
#include "compare/compare_sub.h"
#include "compare/deferred_body.h"
#include "compare/record_loader.h"
#include "compare/run_files.h"
#include "platform/clock.h"
#include "platform/held_output.h"
#include "platform/mapped_file.h"

namespace {

using Record_array = T_Array_Save<Wk_Record>;
using Record_window = T_Array_Virtual<Wk_Record>;
using Position_lists = T_List_Save<Int_Pair>;

// Compare_Array function codes: records equal byte for byte, or within the
// UNMATCH tolerance.
constexpr int kAlign_exact = 1;
constexpr int kAlign_tolerant = 101;

// A new file of this size or more has its records view the old file's bytes
// where they can, so that its own bytes go once its records are made: below
// it they weigh little in a run's memory.
constexpr std::size_t kShared_new_bytes = std::size_t{1} << 20;

// The size of an old file from which a pair that may be equal is first read
// side by side (below it an input is held in plain memory anyway).
constexpr std::size_t kStreamed_pair = std::size_t{1} << 20;

const char* const kCompare_heading = " ========= Compare 回目 : ======  ";

// A pair of arrays of the comparison, with the key position lists of their
// records (null when the block has no key).
struct Array_pair {
  T_Array<Wk_Record>* old_array = nullptr;
  T_Array<Wk_Record>* new_array = nullptr;
  T_List_Save<Int_Pair>* lists_old = nullptr;
  T_List_Save<Int_Pair>* lists_new = nullptr;
};

// Opens `file` for writing a result or body file: TAB, line feed, line feed.
// A body goes to a new scratch file (File_Basis::Open_new), a result file is
// written in place (File_Basis::Open_in_place): it appears under its name only
// when complete.
enum class Output_for { body, result };
void Open_output(File_Basis& file, const std::string& name, int line, Output_for what,
                 const std::string& write_as = std::string()) {
  if (what == Output_for::body) {
    file.Open_new(File_Basis::kOut_text, name, kUnit_compare, line, write_as);
  } else {
    file.Open_in_place(File_Basis::kOut_text, name, kUnit_compare, line);
  }
  file.Set_Separate(1, '\t');
  file.Set_Separate(2, '\n');
  file.Set_Separate(3, '\n');
}

// Lists an output file in the pass file: its name and the pass file's field
// separator.
void Append_to_pass(const std::string& name) {
  if (Held_output* held = Held_output_of_this_thread()) {
    held->Later([name] { Append_to_pass(name); });  // at the block's turn
    return;
  }
  if (p_file_pass == nullptr) return;
  p_file_pass->Get_stream() << name;
  p_file_pass->Put_Separate(1, 1);
}

// Trace points 1 to 4: a pair of arrays (none when null) under their trace
// names.
void Trace_arrays(int point, int line, const Array_pair& pair, const char* old_name,
                  const char* new_name) {
  if (pair.old_array == nullptr || !Is_trace_point_active(point) || p_file_debug == nullptr) return;
  Put_trace_heading(*p_file_debug, kUnit_compare, line);
  pair.old_array->Set_name(old_name);
  pair.new_array->Set_name(new_name);
  pair.old_array->Print1(1, 1, *p_file_debug, nullptr, " , ", 1);
  pair.new_array->Print1(1, 1, *p_file_debug, nullptr, " , ", 1);
}

// Trace point 5: the index table of `count` old positions.
void Trace_index_table(int line, const int32_t* table, int count) {
  if (!Is_trace_point_active(5) || p_file_debug == nullptr) return;
  Put_trace_heading(*p_file_debug, kUnit_compare, line);
  Put_index_table_trace(*p_file_debug, " wkl_p_index0_old_to_new_tables ", table, count);
}

std::unique_ptr<Record_array> New_record_array(int capacity, const char* name, const char* failure,
                                               const char* label) {
  return std::unique_ptr<Record_array>(New_or<Record_array>(
      [&] {
        (Fatal(kUnit_compare, __LINE__) << failure << label << capacity).Pause_exit(kExit_fatal);
      },
      capacity, name));
}
std::unique_ptr<Record_array> New_old_array(int capacity) {
  return New_record_array(capacity, "T old_x table ", "  old_x table getmain error  ;  ",
                          " lk_2_limit_old : ");
}
std::unique_ptr<Record_array> New_new_array(int capacity) {
  return New_record_array(capacity, "T new_y table ", "  new_y table getmain error  ;  ",
                          " lk_3_limit_new : ");
}

std::unique_ptr<Record_window> New_window(T_Array<Wk_Record>& base, int begin, int length,
                                          const char* failure, const char* label) {
  return std::unique_ptr<Record_window>(New_or<Record_window>(
      [&] {
        (Fatal(kUnit_compare, __LINE__) << failure << label << length).Pause_exit(kExit_fatal);
      },
      base, begin, length));
}

std::unique_ptr<Record_window> New_old_window(T_Array<Wk_Record>& base, int begin, int length) {
  return New_window(base, begin, length, "  Wk_Record_tbl_old_x_virtual getmain error  ;  ",
                    " wkl_len_old_x : ");
}
std::unique_ptr<Record_window> New_new_window(T_Array<Wk_Record>& base, int begin, int length) {
  return New_window(base, begin, length, "  Wk_Record_tbl_new_y_virtual getmain error  ;  ",
                    " wkl_len_new_y : ");
}

// One empty key position list per record.
std::unique_ptr<Position_lists[]> New_position_lists(int count, const char* label) {
  return std::unique_ptr<Position_lists[]>(
      New_array_or<Position_lists>(static_cast<std::size_t>(count), [&] {
        (Fatal(kUnit_compare, __LINE__)
         << "  T_List_Save<Int_Pair> getmain error  ;  " << label << count)
            .Pause_exit(kExit_fatal);
      }));
}

std::unique_ptr<Unmatch_tally> New_unmatch_list() {
  return std::unique_ptr<Unmatch_tally>(New_or<Unmatch_tally>([] {
    (Fatal(kUnit_compare, __LINE__) << "  T_List_Save<Int_Pair> getmain error  ;  ")
        .Pause_exit(kExit_fatal);
  }));
}

bool Any_compare_trace_active() {
  for (int point = 1; point <= 5; ++point) {
    if (Is_trace_point_active(point)) return true;
  }
  return false;
}

// Sets every given working member back to null.
template <class... T>
void Clear(T*&... members) {
  ((members = nullptr), ...);
}

// What one comparison builds for all its line ranges, owned in one place: the
// record arrays, the key arrays with their position lists, and the index
// table. The block's working members point at them while the comparison
// runs, as the block's data model has them; the steps of the comparison take
// them from here. The end of the comparison frees them and clears the
// members, whichever way it ends.
class Comparison_work {
 public:
  explicit Comparison_work(Compare_Sub& s) : s_(s) {}
  ~Comparison_work() {
    Clear(s_.p_Wk_Record_tbl_old_x, s_.p_Wk_Record_tbl_new_y, s_.p_Wk_Record_tbl_key_old_x,
          s_.p_Wk_Record_tbl_key_new_y, s_.p_Int_Pair_list_key_old_x, s_.p_Int_Pair_list_key_new_y);
  }
  Comparison_work(const Comparison_work&) = delete;
  Comparison_work& operator=(const Comparison_work&) = delete;

  // Counts the records of both files and loads them, each file read once,
  // whole, while its records are counted. Byte-identical files match record
  // for record: when nothing else in the block looks at the records
  // (`may_skip`), two files of one size are first read side by side, neither
  // kept; when they are equal, the records of both are counted from that read
  // but not made, and the positional pass is known to find every pair equal.
  // Otherwise the files are read as usual, the new one compared with the old
  // one as it is read. An empty binary file yields no record, so it is
  // compared as usual. True when the files are known to be equal: then
  // nothing is loaded. The record counts become the real ones; the record
  // arrays keep the bytes their records view.
  bool Read_files(bool may_skip) {
    const int load_function = s_.sw_binary_file == 1 ? kLoad_binary : kLoad_text;
    // A pair of large files is first read side by side, so that equal ones
    // are counted without being held in memory. A smaller pair is read once:
    // the new file is read against the old one, which tells as well whether
    // they are equal, and a pair that differs is not opened and read twice.
    const bool streamed = may_skip && File_Basis::Size_to_read(s_.name_file_old) >= kStreamed_pair;
    const int identical_records = streamed ? s_.Count_identical_records() : -1;
    if (identical_records >= 0) {
      s_.cnt_file_old =
          Count_known(load_function, s_.name_file_old, s_.limit_size_record, identical_records);
      s_.cnt_file_new =
          Count_known(load_function, s_.name_file_new, s_.limit_size_record, identical_records);
      return true;
    }
    Input_bytes old_bytes;
    Input_bytes new_bytes;
    s_.cnt_file_old = s_.Get_cnt_record(s_.name_file_old, old_bytes, nullptr);
    const bool may_be_equal = may_skip && (s_.sw_binary_file != 1 || old_bytes.size > 0);
    s_.cnt_file_new =
        s_.Get_cnt_record(s_.name_file_new, new_bytes, may_be_equal ? &old_bytes : nullptr);
    if (may_be_equal && new_bytes.same_as_other) {
      s_.cnt_file_old =
          Count_from_file(load_function, 1, s_.name_file_old, s_.limit_size_record, &old_bytes);
      s_.cnt_file_new =
          Count_from_file(load_function, 1, s_.name_file_new, s_.limit_size_record, &new_bytes);
      return true;
    }
    input_bytes_ = old_bytes.size + new_bytes.size;
    const bool share = Shares_old_bytes(old_bytes, new_bytes);
    // The pages read by the count go now; the loader reads them again, one
    // step at a time.
    if (share) Release_mapped_pages(new_bytes.data.get(), new_bytes.size);
    Load_records(load_function, old_bytes, new_bytes, share);
    return false;
  }

  // The key record of every record, and for each record the pieces of it
  // that form its key. The key arrays have room for at least one slot, as
  // every array must, even when a file holds no record.
  void Build_keys() {
    old_keys_ = New_old_array(std::max(s_.cnt_file_old, 1));
    new_keys_ = New_new_array(std::max(s_.cnt_file_new, 1));
    old_key_lists_ = New_position_lists(old_records_->Get_cnt_element(),
                                        " p_Wk_Record_tbl_old_x->Get_cnt_element() : ");
    new_key_lists_ = New_position_lists(new_records_->Get_cnt_element(),
                                        " p_Wk_Record_tbl_new_y->Get_cnt_element() : ");
    s_.p_Wk_Record_tbl_key_old_x = old_keys_.get();
    s_.p_Wk_Record_tbl_key_new_y = new_keys_.get();
    s_.p_Int_Pair_list_key_old_x = old_key_lists_.get();
    s_.p_Int_Pair_list_key_new_y = new_key_lists_.get();
    Set_from_array(*old_keys_, 1, 1, *old_records_, s_.key_data, old_key_lists_.get(), "Old File");
    Set_from_array(*new_keys_, 1, 1, *new_records_, s_.key_data, new_key_lists_.get(), "New File");
  }

  // The record arrays, with the key position lists of their records when the
  // block has a key; null arrays when the files are known to be equal and
  // were not loaded.
  Array_pair Records() const {
    return {old_records_.get(), new_records_.get(), old_key_lists_.get(), new_key_lists_.get()};
  }
  // The key arrays (null without a key), with the same lists.
  Array_pair Keys() const {
    return {old_keys_.get(), new_keys_.get(), old_key_lists_.get(), new_key_lists_.get()};
  }
  // Null when the files are known to be equal and were not loaded.
  int32_t* Index_table() const { return index_table_.get(); }
  // The bytes of both files as loaded; 0 when they were not.
  std::size_t Input_bytes_loaded() const { return input_bytes_; }

 private:
  // Whether the records of the new file are to view the bytes of the old
  // file's records they equal (Set_from_file with the old records), so that
  // the new file's bytes go once its records are made: for a new file large
  // enough to weigh in the run's memory, read apart from the old one.
  static bool Shares_old_bytes(const Input_bytes& old_bytes, const Input_bytes& new_bytes) {
    return old_bytes.read && new_bytes.read && new_bytes.size >= kShared_new_bytes &&
           new_bytes.data != old_bytes.data;
  }

  // Every record of both files from their bytes read before, and the index
  // table of the old side; with `share`, the new records view the old bytes
  // where they can.
  void Load_records(int load_function, const Input_bytes& old_bytes, const Input_bytes& new_bytes,
                    bool share) {
    old_records_ = New_old_array(s_.cnt_file_old);
    new_records_ = New_new_array(s_.cnt_file_new);
    s_.p_Wk_Record_tbl_old_x = old_records_.get();
    s_.p_Wk_Record_tbl_new_y = new_records_.get();
    int32_t* table = nullptr;
    s_.aligner.Get_index_table(s_.cnt_file_old, table);
    index_table_.reset(table);
    Set_from_file(*old_records_, load_function, 1, s_.name_file_old, s_.limit_size_record,
                  &old_bytes);
    Set_from_file(*new_records_, load_function, 1, s_.name_file_new, s_.limit_size_record,
                  &new_bytes, share ? old_records_.get() : nullptr);
    s_.cnt_file_old = old_records_->Get_cnt_element();
    s_.cnt_file_new = new_records_->Get_cnt_element();
  }

  Compare_Sub& s_;
  std::unique_ptr<Record_array> old_records_, new_records_, old_keys_, new_keys_;
  std::unique_ptr<Position_lists[]> old_key_lists_, new_key_lists_;
  std::unique_ptr<int32_t[]> index_table_;
  std::size_t input_bytes_ = 0;
};

// What one line range builds: the windows of the range onto the record arrays
// (and onto the key arrays when there are any), and the two running lists of
// unmatched ranges; and which arrays the range compares. The block's members
// point at them for the range, as its data model has them, for the report
// writers; the steps of the range take them from here. The end of the range
// frees them and clears the members.
class Range_work {
 public:
  Range_work(Compare_Sub& s, const Comparison_work& work, const Range_Old_New_Compare* range)
      : s_(s), records_(work.Records()), keys_(work.Keys()) {
    if (range != nullptr) Open_windows(*range);
    unmatch_old_ = New_unmatch_list();
    unmatch_new_ = New_unmatch_list();
    s_.p_Int_Pair_list_unmatch_old_x = unmatch_old_.get();
    s_.p_Int_Pair_list_unmatch_new_y = unmatch_new_.get();
    const Array_pair reported = Reported();
    s_.p_Wk_Record_tbl_compare_old_x = reported.old_array;
    s_.p_Wk_Record_tbl_compare_new_y = reported.new_array;
  }
  ~Range_work() {
    Clear(s_.p_Wk_Record_tbl_old_x_virtual, s_.p_Wk_Record_tbl_new_y_virtual,
          s_.p_Wk_Record_tbl_old_x_key_virtual, s_.p_Wk_Record_tbl_new_y_key_virtual,
          s_.p_Int_Pair_list_key_old_x_virtual, s_.p_Int_Pair_list_key_new_y_virtual,
          s_.p_Int_Pair_list_unmatch_old_x, s_.p_Int_Pair_list_unmatch_new_y,
          s_.p_Wk_Record_tbl_compare_old_x, s_.p_Wk_Record_tbl_compare_new_y);
  }
  Range_work(const Range_work&) = delete;
  Range_work& operator=(const Range_work&) = delete;

  // The record windows of the range (null arrays without a range), with the
  // key position lists of their records.
  Array_pair Windows() const { return windows_; }
  // The key windows (null arrays without a range or without a key).
  Array_pair Key_windows() const { return key_windows_; }

  // The records the report shows: the range's windows, else the whole
  // arrays, with the key position lists of their records when the block has
  // a key. Records are always reported whole, never as their keys.
  Array_pair Reported() const { return windows_.old_array != nullptr ? windows_ : records_; }

  // The records the configured alignment matches: the keys of the reported
  // records when the block has a key, else the reported records themselves.
  Array_pair Aligned() const {
    if (keys_.old_array == nullptr) return Reported();
    return windows_.old_array != nullptr ? key_windows_ : keys_;
  }

 private:
  void Open_windows(const Range_Old_New_Compare& range) {
    const int old_begin = range.Get_pos_old(1) - 1;
    const int new_begin = range.Get_pos_new(1) - 1;
    const int old_length = range.Get_len_old(1, records_.old_array->Get_cnt_element());
    const int new_length = range.Get_len_new(1, records_.new_array->Get_cnt_element());
    old_window_ = New_old_window(*records_.old_array, old_begin, old_length);
    new_window_ = New_new_window(*records_.new_array, new_begin, new_length);
    windows_.old_array = s_.p_Wk_Record_tbl_old_x_virtual = old_window_.get();
    windows_.new_array = s_.p_Wk_Record_tbl_new_y_virtual = new_window_.get();
    if (keys_.old_array == nullptr) return;
    old_key_window_ = New_old_window(*keys_.old_array, old_begin, old_length);
    new_key_window_ = New_new_window(*keys_.new_array, new_begin, new_length);
    key_windows_.old_array = s_.p_Wk_Record_tbl_old_x_key_virtual = old_key_window_.get();
    key_windows_.new_array = s_.p_Wk_Record_tbl_new_y_key_virtual = new_key_window_.get();
    windows_.lists_old = key_windows_.lists_old = s_.p_Int_Pair_list_key_old_x_virtual =
        keys_.lists_old + old_begin;
    windows_.lists_new = key_windows_.lists_new = s_.p_Int_Pair_list_key_new_y_virtual =
        keys_.lists_new + new_begin;
  }

  Compare_Sub& s_;
  const Array_pair records_;
  const Array_pair keys_;
  Array_pair windows_;
  Array_pair key_windows_;
  std::unique_ptr<Record_window> old_window_, new_window_, old_key_window_, new_key_window_;
  std::unique_ptr<Unmatch_tally> unmatch_old_, unmatch_new_;
};

// The configured alignment of a range whose records are not all equal by
// position; fills `table` and writes the record lines into `body`. Returns
// the alignment's code, or `first_code` for a positional block.
int Align_and_report(Compare_Sub& s, const Range_work& range, File_Basis& body, int32_t* table,
                     int first_code, Block_progress& progress) {
  for (int i = 0; i < s.cnt_file_old; ++i) table[i] = -1;
  const Array_pair aligned = range.Aligned();
  int code = first_code;
  if (s.sw_kind_compare_file != kSw_simple_compare) {
    const bool tolerant = s.key_data.Get_kind_sep_pos() == Key_Data::kKind_unmatch;
    code = s.aligner.Compare_Array(
        s.sw_kind_compare_file, tolerant ? kAlign_tolerant : kAlign_exact, aligned.old_array,
        aligned.new_array, table, 1, tolerant ? s.key_data.Get_unmatch_num() : 0, &progress);
  } else {
    const int paired =
        std::min(aligned.old_array->Get_cnt_element(), aligned.new_array->Get_cnt_element());
    for (int i = 0; i < paired; ++i) table[i] = i;
  }

  const Array_pair reported = range.Reported();
  s.time_end = Now_seconds();
  s.Put_Result(1, body, reported.old_array, reported.new_array, table, reported.lists_old,
               reported.lists_new, &progress);
  Trace_index_table(__LINE__, table, reported.old_array->Get_cnt_element());
  return code;
}

// Writes the body of a range into `body`: the all-match box when the records
// are equal position by position, else the record lines of the configured
// alignment. Returns the range's code.
int Write_body(Compare_Sub& s, const Range_work& range, File_Basis& body, int32_t* table,
               bool known_equal, Block_progress& progress) {
  const Array_pair reported = range.Reported();
  const int first_code =
      known_equal ? Compare_Sub::kResult_all_match
                  : s.aligner.Compare_Array(kSw_simple_compare, kAlign_exact, reported.old_array,
                                            reported.new_array, table, 1, 0);
  if (first_code != Compare_Sub::kResult_all_match) {
    return Align_and_report(s, range, body, table, first_code, progress);
  }
  s.time_end = Now_seconds();
  s.cnt_match_all = known_equal ? s.cnt_file_old : reported.old_array->Get_cnt_element();
  s.result_text = result_format::kVerdict_all_match;
  s.Put_Result(2, body, reported.old_array, reported.new_array, table, nullptr, nullptr);
  return first_code;
}

// The result file of a range: the header, then the text of the body, which
// `body` wrote under `body_name` and closed. The body's read is traced as a
// text input opened before the result file and closed after the copy; a body
// kept in memory is written from there, a larger one the system copies behind
// the header once the header is on disk.
void Write_result_file(Compare_Sub& s, const std::string& result_name, const File_Basis& body,
                       const std::string& body_name, int number, Range_Old_New_Compare* range) {
  File_Basis body_read;
  body_read.Trace_input_open(File_Basis::kIn_text, body_name, kUnit_compare, __LINE__);
  File_Basis result;
  Open_output(result, result_name, __LINE__, Output_for::result);
  s.Print1(3, result, number, nullptr, range, 0, 0);
  result.Append_text_of(body);
  body_read.Close();
  result.Close();
  Append_to_pass(result_name);
}

// A block that is not compared still gets its result file: the header alone.
void Write_header_only(Compare_Sub& s, const std::string& result_name, int number) {
  File_Basis result;
  Open_output(result, result_name, __LINE__, Output_for::result);
  s.Print1(3, result, number, nullptr, nullptr, 0, 0);
  result.Close();
  Append_to_pass(result_name);
}

// What a block beside others holds for its turn, once its result file is
// written: its body, in the file of its own or as the bytes kept instead
// (counted in what the block holds in memory), stands for the run's body.
void Hold_standing_body(Held_output& held, File_Basis& body, const std::string& own_body,
                        const std::string& body_name) {
  if (body.Created()) {
    held.Later([own_body, body_name] { Stand_for_body(own_body, body_name); });
    return;
  }
  File_Basis::Remove_temporary(own_body);  // never made
  auto pieces = std::make_shared<const std::vector<std::string>>(body.Take_kept());
  std::size_t bytes = 0;
  for (const std::string& piece : *pieces) bytes += piece.capacity();
  held.Hold_memory(bytes);
  held.Later([pieces, body_name] { Stand_for_body(pieces, body_name); });
}

// One line range (or the whole files when `range` is null): aligns, writes the
// body to the temporary file, then the result file as header and body, and
// lists it in the pass file.
int Compare_range(Compare_Sub& s, const Comparison_work& work, const std::string& base, int number,
                  int k, Range_Old_New_Compare* range, bool known_equal, Block_progress& progress) {
  const int cnt_range = s.list_range.Get_cnt();
  if (cnt_range > 1)
    Trace(kUnit_compare, __LINE__) << kCompare_heading << number << " - " << k << '\n';
  s.cnt_match_all = 0;
  s.cnt_match_key = 0;
  s.cnt_unmatch_old = 0;
  s.cnt_unmatch_new = 0;
  s.result_text = result_format::kVerdict_differ;
  const Range_work range_work(s, work, range);
  Trace_arrays(3, __LINE__, range_work.Windows(), " p_Wk_Record_tbl_old_x_virtual",
               " p_Wk_Record_tbl_new_y_virtual");
  Trace_arrays(4, __LINE__, range_work.Key_windows(), " p_Wk_Record_tbl_old_x_key_virtual",
               " p_Wk_Record_tbl_new_y_key_virtual");

  const std::string result_name = Result_file_name(base, number, cnt_range, k);
  const std::string body_name = Body_file_name(base);
  // A block compared beside others writes a body of its own, traced under
  // the run's body name, which at the block's turn stands for the run's
  // body from where a one-thread run opens it until the next block's turn
  // (compare/deferred_body.h).
  Held_output* const held = Held_output_of_this_thread();
  const std::string own_body = held != nullptr ? Own_body_file_name(base, number, k) : "";
  if (held != nullptr) held->Later([body_name] { Begin_body_turn(body_name); });
  const std::size_t budget = Body_memory_budget(work.Input_bytes_loaded());
  File_Basis body;
  // Beside other blocks a body that fits the budget is only kept, never
  // written to a file of its own.
  if (held != nullptr) body.Create_beyond(budget);
  Open_output(body, body_name, __LINE__, Output_for::body, own_body);
  if (held != nullptr) File_Basis::Hold_as_temporary(own_body);
  body.Keep_written(budget);
  const int code = Write_body(s, range_work, body, work.Index_table(), known_equal, progress);
  body.Close();
  Write_result_file(s, result_name, body, body_name, number, range);
  if (held != nullptr) Hold_standing_body(*held, body, own_body, body_name);
  return code;
}

// Checks every line range against the record counts, so that each one that
// does not fit is reported; true when all fit.
bool Ranges_fit(Compare_Sub& s) {
  bool fit = true;
  int position = 0;
  const auto* tail = s.list_range.Get_tail_node();
  for (auto* node = s.list_range.Get_head_node()->p_next; node != tail; node = node->p_next) {
    if (node->p_element->Check_Relation(1, &s.cnt_file_old, &s.cnt_file_new, ++position) == 1) {
      fit = false;
    }
  }
  return fit;
}

// Compares every line range in list order, or the whole files once when the
// block has none; returns the code of the last.
int Compare_ranges(Compare_Sub& s, const Comparison_work& work, const std::string& base, int number,
                   bool known_equal, Block_progress& progress) {
  const auto* tail = s.list_range.Get_tail_node();
  auto* node = s.list_range.Get_head_node()->p_next;
  if (node == tail) return Compare_range(s, work, base, number, 1, nullptr, known_equal, progress);
  int code = Compare_Sub::kResult_not_compared;
  for (int k = 1; node != tail; node = node->p_next, ++k) {
    code = Compare_range(s, work, base, number, k, node->p_element, known_equal, progress);
  }
  return code;
}

}  // namespace

int Compare_Sub::Compare(const std::string& base, int& counter) {
  return Compare_as(base, ++counter);
}

int Compare_Sub::Compare_as(const std::string& base, int number) {
  Trace(kUnit_compare, __LINE__) << kCompare_heading << number << '\n';
  warning_log.Set_Heading(kBlock_heading + std::to_string(number));
  const std::string single_result = Result_file_name(base, number, 1, 1);
  if (sw_error == 1 || key_data.sw_error == 1) {
    Write_header_only(*this, single_result, number);
    return kResult_not_compared;
  }

  Comparison_work work(*this);
  Block_progress progress(number);
  time_start = Now_seconds();
  const bool by_key = !key_data.Get_kind_sep_pos().empty();
  const bool known_equal =
      work.Read_files(!by_key && list_range.Get_cnt() == 0 && !Any_compare_trace_active());

  if (!Ranges_fit(*this)) {
    sw_error = 1;
    time_end = Now_seconds();
    Write_header_only(*this, single_result, number);
    return kResult_not_compared;
  }
  Trace_arrays(1, __LINE__, work.Records(), " p_Wk_Record_tbl_old_x", " p_Wk_Record_tbl_new_y");
  if (by_key) {
    work.Build_keys();
    Trace_arrays(2, __LINE__, work.Keys(), " p_Wk_Record_tbl_key_old_x",
                 " p_Wk_Record_tbl_key_new_y");
  }
  const int code = Compare_ranges(*this, work, base, number, known_equal, progress);
  return list_range.Get_cnt() > 1 && code != kResult_not_compared ? kResult_several_ranges : code;
}
