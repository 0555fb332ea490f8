// Process-wide trace state: the DEBUG_INFO selection and the two trace files,
// and the pieces that several trace points write.
//
// The program entry owns the files and sets the pointers; the run controller
// sets the selection; trace points in the comparison code and the key
// extraction ask whether they are active and write to the debug file.
#pragma once

#include <cstdint>

class File_Basis;

extern char debug_info_op;        // '=', '>', '<', or ' ' for none
extern int32_t debug_info_level;  // -1 for none
extern File_Basis* p_file_debug;  // Debug.dat; null outside the entry's window
extern File_Basis* p_file_pass;   // Pass.dat; null outside the entry's window

// Trace point k is active when the level N and k satisfy "N op k".
bool Is_trace_point_active(int k);

// The record that opens a trace: the reporting unit, a field separator, the
// source line, end of record.
void Put_trace_heading(File_Basis& debug, const char* unit, int line);

// An index table under `label` (end of record), ten values to a line, each
// line led by the position of its first value; closed by "  " and end of
// record.
void Put_index_table_trace(File_Basis& debug, const char* label, const int32_t* table, int count);
