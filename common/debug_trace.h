// Process-wide trace state: the DEBUG_INFO selection and the two trace files.
//
// The program entry owns the files and sets the pointers; the run controller
// sets the selection; trace points in the comparison code ask whether they are
// active and write to the debug file.
#pragma once

#include <cstdint>

class File_Basis;

extern char debug_info_op;        // '=', '>', '<', or ' ' for none
extern int32_t debug_info_level;  // -1 for none
extern File_Basis* p_file_debug;  // Debug.dat; null outside the entry's window
extern File_Basis* p_file_pass;   // Pass.dat; null outside the entry's window

// Trace point k is active when the level N and k satisfy "N op k".
bool Is_trace_point_active(int k);
