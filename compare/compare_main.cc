/*
 * Turns the environment definition into three file names and the debug settings, then drives the
 * whole comparison run. Set_from_record takes one tab-separated record per call; a fault in a file
 * name sets sw_error to 1 without stopping the reading, so one pass can report several, and the
 * closing call checks completeness and gives the verdict. Run comes after that: it loads the
 * blocks, has them compared one after another or side by side, tallies their result codes and
 * writes the summary last, because its header needs the totals.
 */
#include "compare/compare_main.h"

#include <iostream>
#include <new>
#include <vector>

#include "base/allocation.h"
#include "base/decimal.h"
#include "base/diagnostics.h"
#include "base/field_line.h"
#include "base/file_basis.h"
#include "base/text_helpers.h"
#include "common/debug_trace.h"
#include "common/definition_reader.h"
#include "common/warning.h"
#include "compare/block_batch.h"
#include "compare/run_files.h"
#include "platform/thread_count.h"

namespace {

// Ends the process for an invalid DEBUG_INFO word: the message goes to
// standard output and there is no pause.
[[noreturn]] void Debug_info_error(const std::string& word) {
  std::cout << "  DEBUG_INFO error : not < and > and =" << word << '\n';
  // Flushed here so that the message is out before the process ends, whatever the exit does with
  // buffered output.
  std::cout.flush();
  Exit_process(kExit_debug_info);
}

}  // namespace

Compare_Main::Compare_Main() { C_Init(); }

Compare_Main::~Compare_Main() { C_End(); }

// The value 2 means no fault so far. Set_from_record tests only for 1, and nothing but this method
// takes sw_error back from 1.
void Compare_Main::C_Init() {
  sw_error = 2;
  name_file_compare.clear();
  name_file_output.clear();
  name_file_warning.clear();
  // Run dereferences this pointer without a check, so a failed allocation has to end the process
  // here.
  p_Compare_Sub_T_List_Save = New_or<T_List_Save<Compare_Sub>>(
      [] {
        Fatal fatal(kUnit_compare, __LINE__);
        fatal << "T_List_Save<Compare_Sub> getmain error  ; "
              << " sizeof(T_List_Save<Compare_Sub>) : " << sizeof(T_List_Save<Compare_Sub>);
        fatal.Pause_exit();
      },
      "Compare List");
}

void Compare_Main::C_End() {
  delete p_Compare_Sub_T_List_Save;
  // Nulled so that a second C_End, such as the destructor's after an explicit call, deletes a null
  // pointer and does nothing.
  p_Compare_Sub_T_List_Save = nullptr;
}

int Compare_Main::Set_from_record(int function, int /*record_no*/, File_Basis& /*file*/,
                                  void* /*owner*/, int /*x*/, int /*y*/, int /*z*/,
                                  const std::string& record) {
  if (function == kFunction_end) {
    // Must come before the return, since a missing name sets sw_error and so changes the code
    // returned.
    Check_complete();
    return sw_error != 1 ? 1 : 2;
  }
  if (function != kFunction_record) {
    Fatal fatal(kUnit_compare, __LINE__);
    fatal << " Compare_Main::Set_from_record para 1 error  "
          << " lk_1_function : " << function;
    fatal.Pause_exit();
  }
  // Get_word moves position along the record, so the three calls yield the words in order. The
  // third matters only for DEBUG_INFO: the words DEBUG_INFO, > and 5 set the operator '>' and the
  // level 5. A record with an unknown key is ignored and also returns 2.
  int position = 0;
  std::string key, value, third;
  Get_word(record, position, '\t', key);
  Get_word(record, position, '\t', value);
  Get_word(record, position, '\t', third);

  if (key == "NAME_FILE_COMPARE") {
    Set_compare_list(value);
  } else if (key == "NAME_FILE_OUTPUT_COMPARE") {
    if (!name_file_output.empty())
      Report_duplicate(__LINE__,
                       " Compare_Main::Set_from_record NAME_FILE_OUTPUT_COMPARE DUPLICATE   ; ",
                       name_file_output, value);
    name_file_output = value;  // a repeated key replaces the earlier name
  } else if (key == "FILE_INFO1_WARNING_FILE") {
    if (!name_file_warning.empty()) {
      Report_duplicate(__LINE__,
                       " Compare_Main::Set_from_record FILE_INFO1_WARNING_FILE DUPLICATE   ; ",
                       name_file_warning, value);
    } else {
      name_file_warning = value;
      // Done only for the first name given; a repeated key is reported and leaves both the stored
      // name and the log's file as they are.
      warning_log.Set_Warning_File(1, value);
      warning_log.Set_Heading(std::string(kBlock_heading) + " 1 ");
    }
  } else if (key == "DEBUG_INFO") {
    Set_debug_info(value, third);
  }
  return 2;
}

// Stores the name only when it passes every check. A rejected name leaves the member empty, so
// Check_complete reports it again as unassigned, and a later record with the same key is not taken
// for a duplicate; sw_error stays 1 all the same.
void Compare_Main::Set_compare_list(const std::string& value) {
  if (!name_file_compare.empty()) {
    Report_duplicate(__LINE__, " Compare_Main::Set_from_record NAME_FILE_COMPARE DUPLICATE   ; ",
                     name_file_compare, value);
  } else if (Is_not_a_file(value)) {
    warning_log.Put_Warning(1, kUnit_compare, __LINE__,
                            " NAME_FILE_COMPARE 指定fileが通常のfileではない ", value, kNo_value);
    sw_error = 1;
  } else if (Is_file_exist(value) != 1) {
    warning_log.Put_Warning(1, kUnit_compare, __LINE__,
                            " NAME_FILE_COMPARE 指定fileが存在していない ", value, kNo_value);
    sw_error = 1;
  } else {
    name_file_compare = value;
  }
}

// The caller passes its own line number, so the warning points at the key concerned and not at
// this helper.
void Compare_Main::Report_duplicate(int line, const char* message, const std::string& stored,
                                    const std::string& value) {
  warning_log.Put_Warning(1, kUnit_compare, line, message, stored, kNo_value);
  warning_log.Put_Warning(1, kUnit_compare, line, "  wkl_char3  ; ", value, kNo_value);
  sw_error = 1;
}

void Compare_Main::Set_debug_info(const std::string& op, const std::string& level) {
  // Debug_info_error does not return, so past this test op is exactly one character long and op[0]
  // holds all of it.
  if (op != "=" && op != ">" && op != "<") Debug_info_error(op);
  debug_info_op = op[0];
  int32_t number = 0;
  // A level too large for the counter is no number either.
  if (Is_digit_all(level) != 1 || !Parse_decimal_int32(level, number)) Debug_info_error(level);
  debug_info_level = number;
}

// Runs once all records are in, because the keys may come in any order. On a fault it lists all
// three names, and the empty ones show what is missing.
void Compare_Main::Check_complete() {
  if (!name_file_compare.empty() && !name_file_output.empty() && !name_file_warning.empty()) return;
  warning_log.Put_Warning(1, kUnit_compare, __LINE__,
                          " NAME_FILE_COMPARE OR NAME_FILE_OUTPUT_COMPARE UNASSIGN OR "
                          "FILE_INFO1_WARNING_FILE 未指定エラー ",
                          kNo_value, kNo_value);
  warning_log.Put_Warning(1, kUnit_compare, __LINE__, " name_file_compare ", name_file_compare,
                          kNo_value);
  warning_log.Put_Warning(1, kUnit_compare, __LINE__, " name_file_output ", name_file_output,
                          kNo_value);
  warning_log.Put_Warning(1, kUnit_compare, __LINE__, " name_file_warning ", name_file_warning,
                          kNo_value);
  sw_error = 1;
}

void Compare_Main::Print1(int function, File_Basis& file) {
  if (function != kFunction_end) {
    Fatal fatal(kUnit_compare, __LINE__);
    fatal << " Set_from_record para 1 error  "
          << " lk_1_function : " << function;
    fatal.Pause_exit();
  }
  (Field_line(file, 4) << " --- name_file_output    : " << name_file_output).End();
  (Field_line(file, 5) << " --- name_file_compare   : " << name_file_compare).End();
  (Field_line(file, 5) << " --- FILE_INFO1_WARNING_FILE : " << name_file_warning).End();
}

void Compare_Main::Run() {
  File_Basis summary;
  int cnt_compare = 0;
  int cnt_match = 0;
  int cnt_error = 0;
  int cnt_unknown = 0;

  // The summary takes number 0 after the base: a base of "out" gives "out0.dat".
  const std::string base = name_file_output.empty() ? kDefault_output_base : name_file_output;
  const std::string name_summary = base + "0.dat";
  // Written in place and closed after every result file: a run that does not
  // come to its end leaves no summary of its own.
  summary.Open_in_place(File_Basis::kOut_text, name_summary, kUnit_compare, __LINE__);
  summary.Set_Separate(1, ' ');
  summary.Set_Separate(2, '\n');
  summary.Set_Separate(3, '\n');

  p_file_pass->Get_stream() << name_summary;
  p_file_pass->Put_Separate(1, 1);

  T_List_Save<Compare_Sub>& blocks = *p_Compare_Sub_T_List_Save;
  Read_Definition_List(blocks, 1, 1, name_file_compare, 0, 0, 0, kUnit_compare, __LINE__, 200);
  Trace(kUnit_compare, __LINE__) << " p_Compare_Sub_T_List_Save cnt   " << blocks.Get_cnt() << '\n';

  Compare_Sub* block = blocks.Get_first();
  if (block != nullptr) {
    End_on_block_clash(blocks, base, kDefinition_file_name, name_file_compare, name_file_warning);
    // Get_next takes no position, so the list keeps the cursor itself. Fetching the first block
    // again puts it back at the start in case the clash check has walked the list.
    block = blocks.Get_first();
  }
  if (block == nullptr) {
    Fatal fatal(kUnit_compare, __LINE__);
    fatal << " Compare_Main: compare指定データ　０件　error  ;  "
          << " wkl_p_Compare_Sub : " << static_cast<const void*>(block);
    fatal.Pause_exit();
  }
  const auto count = [&](int code) {
    // The cast lets one test cover both ends: a negative code such as -1 becomes a huge unsigned
    // number and fails just like 6.
    if (static_cast<unsigned>(code) > Compare_Sub::kResult_not_compared) {
      Fatal fatal(kUnit_compare, __LINE__);
      fatal << "  wkl_p_Compare_Sub->Compare return code error  ; "
            << " wkl_cd_return : " << code;
      fatal.Pause_exit();
    }
    // Codes 1, 3 and 4 raise no counter here; Put_Summary_Header finds their number as the
    // remainder.
    if (code == Compare_Sub::kResult_several_ranges) ++cnt_unknown;
    if (code == Compare_Sub::kResult_all_match) ++cnt_match;
    if (code == Compare_Sub::kResult_not_compared) ++cnt_error;
  };
  // Collected up front because the choice below needs the number of blocks, and both ways then
  // follow the list order. The pointers are borrowed: the list still owns the blocks.
  std::vector<Compare_Sub*> in_order;
  for (; block != nullptr; block = blocks.Get_next()) in_order.push_back(block);
  const int threads = Comparison_thread_count();
  if (Blocks_side_by_side(static_cast<int>(in_order.size()), threads, base)) {
    // Set by hand because this way never passes the counter on, yet the summary derives the
    // unmatched count from it.
    cnt_compare = static_cast<int>(in_order.size());
    Compare_side_by_side(in_order, base, threads, count);
  } else {
    for (Compare_Sub* next : in_order) count(next->Compare(base, cnt_compare));
  }

  Put_Summary_Header(summary, cnt_compare, cnt_match, cnt_error, cnt_unknown);
  blocks.Print1(101, 1, summary, nullptr, 0);
  summary.Close();
}

// The unmatched count is what the other counters leave over: 10 compared, 6 matched, 1 error and 1
// unknown give 2. It is right only if cnt_compare covers each block whose code was counted.
void Compare_Main::Put_Summary_Header(File_Basis& summary, int cnt_compare, int cnt_match,
                                      int cnt_error, int cnt_unknown) {
  // Separator 1 is a blank here; an empty name shows as one blank.
  (Field_line(summary, 4) << "実行環境"
                          << "出力FILE " << name_file_output << "比較対象指定FILE "
                          << name_file_compare)
      .End();
  (Field_line(summary, 5) << "     "
                          << " compare cnt : " << cnt_compare << " match cnt   : " << cnt_match
                          << " unmatch cnt   : "
                          << cnt_compare - cnt_match - cnt_error - cnt_unknown
                          << " error cnt   : " << cnt_error << " 不明 cnt   : " << cnt_unknown)
      .End();
  (Field_line(summary, 5) << "").End();
}
