// The run controller: the environment definition and the run over all blocks.
//
// The program entry fills it from envdef2.dat through the record-driven
// protocol (Set_from_record), prints its settings (Print1) and, when the
// definition is sound (sw_error 2), calls Run: Run reads the compare list into
// comparison blocks, has every block compared, counts the result codes and
// writes the summary file.
#pragma once

#include <string>

#include "compare/compare_sub.h"
#include "containers/node_basis.h"
#include "containers/t_list.h"

class File_Basis;

class Compare_Main final : public Node_Basis {
 public:
  Compare_Main();
  ~Compare_Main();
  Compare_Main(const Compare_Main&) = delete;
  Compare_Main& operator=(const Compare_Main&) = delete;

  void C_Init() override;
  void C_End() override;

  // Code 1: one record of envdef2.dat, returns 2; code 9999: the completeness
  // check, returns 1 when the definition is sound, else 2.
  int Set_from_record(int function, int record_no, File_Basis& file, void* owner, int x, int y,
                      int z, const std::string& record) override;

  // Code 9999: the three names, one "label, separator, value" line each.
  void Print1(int function, File_Basis& file);

  // Reads the compare list, compares every block and writes the summary file.
  void Run();

  std::string name_file_compare;  // NAME_FILE_COMPARE
  std::string name_file_output;   // NAME_FILE_OUTPUT_COMPARE: base of the output names
  std::string name_file_warning;  // FILE_INFO1_WARNING_FILE
  T_List_Save<Compare_Sub>* p_Compare_Sub_T_List_Save = nullptr;  // the blocks, in file order

 private:
  void Set_compare_list(const std::string& value);
  // Reports a key given twice: the stored name, then the new value.
  void Report_duplicate(int line, const char* message, const std::string& stored,
                        const std::string& value);
  void Set_debug_info(const std::string& op, const std::string& level);
  void Check_complete();
  void Put_Summary_Header(File_Basis& summary, int cnt_compare, int cnt_match, int cnt_error,
                          int cnt_unknown);
};
