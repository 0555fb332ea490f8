// The usual closing pair of a warning group about one definition record.
//
// Errors found in a record of a definition file are reported as a group of
// warning lines; most groups end with the record itself ("(Input)") and its
// record number, the second line closing the group. The key definition and
// the compare-list block reader share this pair.
#pragma once

#include <string>

// Level 1 "(Input)" with `record`, then level 2 "(レコード No)" with `record_no`.
void Put_Warning_Input_Close(const char* unit, int line, const std::string& record, int record_no);
