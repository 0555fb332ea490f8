// The program entry: start-up and shutdown of a run in their fixed order.
//
// Fills closed standard streams with the null device, sets up the heap and the
// removal of temporary files at an interrupt, creates the run controller and the two trace files
// (Debug.dat, Pass.dat), reads envdef2.dat, prints the settings, runs every comparison when the
// definition is sound, opens the comparison workbook for the operator and
// closes the trace files. The warning log is written after main returns (or
// after any exit) by its own static destruction.
#include <cstdlib>
#include <iostream>
#include <string>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/definition_reader.h"
#include "compare/compare_main.h"
#include "compare/run_files.h"
#include "platform/console.h"
#include "platform/document_opener.h"
#include "platform/heap_setup.h"
#include "platform/output_failure_seam.h"
#include "platform/temporary_files.h"

namespace {

// A fatal end leaves through exit, past the closes at the end of main; the
// trace files still keep what was written to them, so Pass.dat names every
// result file that was completed.
void Flush_trace_files() {
  if (p_file_debug != nullptr) p_file_debug->Get_stream_raw().flush();
  if (p_file_pass != nullptr) p_file_pass->Get_stream_raw().flush();
}

void Put_Banner() {
  std::cout << "FILE COMPARE TOOL , VERSION " VERGLA_VERSION "." << '\n' << '\n';
}

}  // namespace

int main() {
  Reopen_closed_standard_streams();
  Set_up_heap();
  Set_up_console_streams();
  Set_up_output_failure_seam();
  Remove_temporary_files_on_interrupt();

  Compare_Main compare_main;
  File_Basis file_console;  // never opened: what is written to it goes to standard output
  File_Basis file_debug;
  File_Basis file_pass;
  debug_info_op = ' ';
  debug_info_level = -1;
  const std::string name_file_definition = kDefinition_file_name;

  Put_Banner();
  // Nothing is opened for writing before the run's outputs are known not to
  // be its inputs.
  End_on_run_wide_clash(name_file_definition);
  file_debug.Open(File_Basis::kOut_text, kDebug_file_name, kUnit_entry, __LINE__, 0);
  file_pass.Open(File_Basis::kOut_text, kPass_file_name, kUnit_entry, __LINE__, 0);
  p_file_debug = &file_debug;
  p_file_pass = &file_pass;
  std::atexit(Flush_trace_files);
  file_pass.Set_Separate(1, ',');

  Read_Definition(compare_main, 1, 1, name_file_definition, kUnit_entry, __LINE__, 200);
  compare_main.Print1(kFunction_end, file_console);
  if (compare_main.sw_error == 2) compare_main.Run();

  Open_document("比較リスト作成.xlsm");

  file_debug.Close();
  file_pass.Close();
  p_file_debug = nullptr;
  p_file_pass = nullptr;
  Check_console();
  Begin_normal_end();
  return 0;
}
