/*
 * Holds the trace selection and file pointers that the rest of the process shares, and answers
 * whether a trace point may write. The Put functions assume that question was asked first, since
 * they take an existing file by reference.
 */
#include "common/debug_trace.h"

#include "base/file_basis.h"

char debug_info_op = ' ';
int32_t debug_info_level = -1;
File_Basis* p_file_debug = nullptr;
File_Basis* p_file_pass = nullptr;

bool Is_trace_point_active(int k) {
  if (p_file_debug == nullptr) return false;
  // With '>' and level 5, point 4 is active and point 5 is not.
  switch (debug_info_op) {
    case '=':
      return debug_info_level == k;
    case '>':
      return debug_info_level > k;
    case '<':
      return debug_info_level < k;
    default:
      return false;
  }
}

void Put_trace_heading(File_Basis& debug, const char* unit, int line) {
  debug.Get_stream() << unit;
  debug.Put_Separate(1, 1);
  debug.Get_stream() << line;
  debug.Put_Separate(2, 1);
}

void Put_index_table_trace(File_Basis& debug, const char* label, const int32_t* table, int count) {
  debug.Get_stream() << label;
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
