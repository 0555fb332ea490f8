// One comparison block of the compare list, from its definition to its
// result file.
//
// The compare-list reader fills it record by record (Set_from_record) and
// stores a copy per block; the run controller then calls Compare once per
// block and prints the block's entry in the summary file (Print1 code 1).
// The operations live in files by concern, each section below in the file it
// names. The driver (compare_driver.cc) holds the way of one block in one
// place: it hands each step what the step works on, and the working members
// below only mirror, while the comparison runs, what it owns. The
// character-level comparison and the two writers of the result (header and
// record lines) read the block through const members; what they add to it
// (counters, running lists of unmatched ranges) is written by the non-const
// entry that the driver calls.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>

#include "align/t_compare.h"
#include "base/input_bytes.h"
#include "common/key_data.h"
#include "common/wk_record.h"
#include "compare/range_old_new_compare.h"
#include "compare/range_sink.h"
#include "compare/unmatch_tally.h"
#include "containers/int_node.h"
#include "containers/int_pair.h"
#include "containers/node_basis.h"
#include "containers/t_array.h"
#include "containers/t_list.h"

class Block_progress;

class Compare_Sub final : public Node_Basis {
 public:
  Compare_Sub();
  Compare_Sub(const Compare_Sub& other);
  Compare_Sub& operator=(const Compare_Sub& other);
  ~Compare_Sub();

  // ---- construction, copy and reset (compare_sub.cc)
  void C_Init() override;
  void C_End() override;

  // ---- block syntax and checks (block_reader.cc)
  int Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x, int y,
                      int z, const std::string& record) override;
  // 1 = store the block, 2 = nothing to store.
  int Check_Block();

  // ---- driver (compare_driver.cc)
  // Compares the block; `base` names the result files, `counter` numbers the
  // comparisons of the run. Returns the result code 0..5: one of the three
  // below, or the alignment's code of a difference (1, 3 or 4).
  int Compare(const std::string& base, int& counter);
  // Compare as comparison `number` of the run (the block's place in the
  // compare list).
  int Compare_as(const std::string& base, int number);
  static constexpr int kResult_several_ranges = 0;  // more than one range, the last compared
  static constexpr int kResult_all_match = 2;
  static constexpr int kResult_not_compared = 5;  // also the highest code

  // ---- record counts (record_count.cc); they only read the block
  // Upper bound of the number of records of a file, the capacity of its arrays.
  int Get_cnt_record(const std::string& name) const;
  // The same bound, found while the whole file is read into `bytes` (compared
  // with `same_as` when given): the one read of a compared file.
  int Get_cnt_record(const std::string& name, Input_bytes& bytes, const Input_bytes* same_as) const;
  // When the block's two files are byte-identical (read side by side, kept by
  // neither) and each yields at least one record that the record file reads
  // without a fatal condition: traces what Get_cnt_record traces for each and
  // returns the number of records each yields. Else -1, with nothing traced.
  int Count_identical_records() const;

  // ---- character-level comparison of one differing record pair
  // (record_char_compare.cc)
  // The unmatched ranges go to the block's running lists.
  int Compare_Record_Char(const std::string& old_text, const std::string& new_text,
                          const T_List_Save<Int_Pair>* key_old,
                          const T_List_Save<Int_Pair>* key_new, std::string& match_old,
                          std::string& match_new, int& unmatch_cnt_old, int& unmatch_cnt_new,
                          std::string& match_byte_old, std::string& match_byte_new,
                          std::string& unmatch_old, std::string& unmatch_new);
  // The same with the running lists given: the unmatched ranges go to
  // `running_old` and `running_new` (none when null). It reads the block's
  // options and writes only what it is given, so comparisons of different
  // pairs may run at the same time on different threads, as long as no trace
  // point of the comparison is active.
  int Compare_Record_Char(const std::string& old_text, const std::string& new_text,
                          const T_List_Save<Int_Pair>* key_old,
                          const T_List_Save<Int_Pair>* key_new, std::string& match_old,
                          std::string& match_new, int& unmatch_cnt_old, int& unmatch_cnt_new,
                          std::string& match_byte_old, std::string& match_byte_new,
                          std::string& unmatch_old, std::string& unmatch_new,
                          Range_sink* running_old, Range_sink* running_new) const;
  void Set_Match_List(const int32_t* index0, int count, T_List_Save<Int_Pair>& list) const;
  void Merge_Pair_List(T_List_Save<Int_Pair>& in, T_List_Save<Int_Pair>& out) const;
  void Byte_To_Char_Range(int& pos, int& len, int& passed, int& scan,
                          const std::string& text) const;
  void Edit_Range_List(int kind, T_List_Save<Int_Pair>& list, std::string& text, int& count,
                       const std::string& record, Range_sink* running) const;
  void Edit_Pos_Len(int a, int b, std::string& text) const;

  // ---- report header (result_header.cc); it only reads the block
  // Code 3: the result file header (p is the current range or null);
  // code 1: the entry of the block in the summary list.
  void Print1(int function, File_Basis& file, int number, const void* list, void* p, int tag,
              int c) const;
  void Put_Header(int function, File_Basis& file, int number, const Range_Old_New_Compare* range,
                  int count_old, int count_new) const;
  void Put_Unmatch_List(const T_List_Save<Int_Pair>& list, std::string& text) const;

  // ---- record lines (result_lines.cc)
  // Writes the body; the record lines add to the block's four counters and
  // their pairs' unmatched ranges to its running lists. `progress`, when
  // given, is the block's progress line, shown while the lines are written.
  void Put_Result(int function, File_Basis& file, T_Array<Wk_Record>* old_array,
                  T_Array<Wk_Record>* new_array, const int32_t* index0_old_to_new,
                  T_List_Save<Int_Pair>* lists_old, T_List_Save<Int_Pair>* lists_new,
                  Block_progress* progress = nullptr);
  // One record line; it only reads the block.
  void Put_Result22(int function, const char* code, const Wk_Record* o, const Wk_Record* w,
                    const std::string& match_old, const std::string& match_new, int number_old,
                    int number_new, int unmatch_cnt_old, int unmatch_cnt_new, File_Basis& file,
                    const std::string& match_byte_old, const std::string& match_byte_new,
                    const std::string& unmatch_old, const std::string& unmatch_new) const;

  // Process-wide state of the compare-list reader.
  static int32_t sw_block_open;  // 2 at start, 1 while a block is open
  static int32_t cnt_block;      // number of the block being read, from 1

  // Results and options (members in the order of the block's data model).
  int32_t cnt_file_old = 0;
  int32_t cnt_file_new = 0;
  int32_t cnt_match_all = 0;
  int32_t cnt_match_key = 0;
  int32_t cnt_unmatch_old = 0;
  int32_t cnt_unmatch_new = 0;
  int32_t limit_size_record = 0;
  Key_Data key_data;
  std::string result_text;
  std::string name_file_old;
  std::string name_file_new;
  int32_t sw_kind_compare_file = 0;
  int32_t sw_kind_compare_record = 0;
  char char_replace = '.';
  int32_t sw_byte_multi = 0;
  int32_t sw_binary_file = 2;
  int32_t sw_hex_print = 2;
  std::time_t time_start = 0;
  std::time_t time_end = 0;

  // Working members of Compare, null outside it: while it runs they point at
  // the arrays, windows and lists that the comparison owns and frees, set and
  // cleared by their owners in the driver. The driver's steps take these from
  // the owners; the report writers read the windows and running lists here.
  T_List_Save<Int_Pair>* p_Int_Pair_list_key_old_x = nullptr;  // one list per record
  T_List_Save<Int_Pair>* p_Int_Pair_list_key_new_y = nullptr;
  T_List_Save<Int_Pair>* p_Int_Pair_list_key_old_x_virtual = nullptr;  // not owning
  T_List_Save<Int_Pair>* p_Int_Pair_list_key_new_y_virtual = nullptr;  // not owning
  Unmatch_tally* p_Int_Pair_list_unmatch_old_x = nullptr;
  Unmatch_tally* p_Int_Pair_list_unmatch_new_y = nullptr;
  T_Array_Save<Wk_Record>* p_Wk_Record_tbl_old_x = nullptr;
  T_Array_Save<Wk_Record>* p_Wk_Record_tbl_new_y = nullptr;
  T_Array_Save<Wk_Record>* p_Wk_Record_tbl_key_old_x = nullptr;
  T_Array_Save<Wk_Record>* p_Wk_Record_tbl_key_new_y = nullptr;
  T_Array_Virtual<Wk_Record>* p_Wk_Record_tbl_old_x_virtual = nullptr;
  T_Array_Virtual<Wk_Record>* p_Wk_Record_tbl_new_y_virtual = nullptr;
  T_Array_Virtual<Wk_Record>* p_Wk_Record_tbl_old_x_key_virtual = nullptr;
  T_Array_Virtual<Wk_Record>* p_Wk_Record_tbl_new_y_key_virtual = nullptr;
  // The pair a line range reports on (its windows, or the whole arrays).
  T_Array<Wk_Record>* p_Wk_Record_tbl_compare_old_x = nullptr;  // not owning
  T_Array<Wk_Record>* p_Wk_Record_tbl_compare_new_y = nullptr;  // not owning

  T_List_Save<Range_Old_New_Compare> list_range;
  T_Compare<Wk_Record, Int_Node> aligner;
};
