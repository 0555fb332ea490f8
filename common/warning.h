// The warning log: errors in the user's definition files, collected during the
// run and written at process end.
//
// There is one instance, `warning_log`, built by static initialisation before
// the program entry and destroyed at process end (also after exit), when it
// writes every collected line to the warning file, or to standard output when
// none was named, and opens the warning file for the user. On a thread that
// holds its output (platform/held_output.h) what is given to the log is held
// there and given to it at the block's turn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/file_basis.h"
#include "common/wk_record.h"
#include "containers/t_list.h"

class Warning {
 public:
  Warning();
  ~Warning();
  Warning(const Warning&) = delete;
  Warning& operator=(const Warning&) = delete;

  // Kind 1 stores the name and creates the file; kind 2 only stores the name.
  void Set_Warning_File(int kind, const std::string& name);
  // Level 1 adds a line; level 2 adds it and an empty line, closing a group.
  // A value of exactly " " is absent.
  void Put_Warning(int level, const char* unit, int line, const std::string& message,
                   const std::string& value1, const std::string& value2);
  void Put_Warning_Int(int level, const char* unit, int line, const std::string& message,
                       int number, const std::string& value2);
  // The heading written before the next added line.
  void Set_Heading(const std::string& text);

  // The collected lines in order (for tests and for inspection).
  std::vector<std::string> Line_texts();
  // Forgets every collected line and the pending heading (for tests).
  void Discard_lines();
  // Back to the state after construction, writing nothing: the lines and the
  // heading forgotten, the warning file closed and its name forgotten (the
  // record file keeps its counters, as any reopened record file does). For a
  // harness that runs many inputs in one process; the tool never calls it.
  void Reset();

 private:
  void Add_line(const std::string& text);

  int32_t sw_written = 2;
  File_Basis file;
  T_List_Save<Wk_Record> lines;
  std::string heading;
  std::string name_file;
};

extern Warning warning_log;

// The heading of the warnings of one comparison block: this text and the
// block's number (Set_Heading); the report program reads the warning file by it.
inline constexpr const char* kBlock_heading = " ---------------  Compare 回目 : ";

// The value that marks an absent warning value.
inline const std::string kNo_value = " ";
