#include "common/debug_trace.h"

char debug_info_op = ' ';
int32_t debug_info_level = -1;
File_Basis* p_file_debug = nullptr;
File_Basis* p_file_pass = nullptr;

bool Is_trace_point_active(int k) {
  if (p_file_debug == nullptr) return false;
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
