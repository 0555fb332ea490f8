/*
 * Sends two entries to warning_log, the level 2 one last because its empty line must follow both;
 * kNo_value omits the second value.
 */
#include "common/warning_group.h"

#include "common/warning.h"

void Put_Warning_Input_Close(const char* unit, int line, const std::string& record, int record_no) {
  warning_log.Put_Warning(1, unit, line, "                                          (Input) ",
                          record, kNo_value);
  warning_log.Put_Warning_Int(2, unit, line, "                                    (レコード No) ",
                              record_no, kNo_value);
}
