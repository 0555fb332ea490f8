// The run as data (vergla-report --json FILE), UTF-8 JSON:
//   {"base_name": text, "exit_code": 0|1|2,
//    "totals": {"blocks", "pass", "fail", "error", "new", "accepted", "ignored", "stale"},
//    "problems": [text],   files of the run that could not be read
//    "blocks": [{"number", "old_name", "new_name",
//                "result": "all match"|"differ"|"parameter error"|"not compared",
//                "verdict": "pass"|"fail"|"error", "error": text or null,
//                "new", "accepted", "ignored",
//                "differences": [{"block", "line_code", "status": "new"|"accepted",
//                                 "baseline_line": number or null,
//                                 "old_number", "new_number": number or null,
//                                 "old_text", "new_text": text or null,
//                                 "old_unmatched", "new_unmatched": [[first, last]]}]}],
//    "stale": [{"line", "old_name", "new_name", "line_code", "old_text", "new_text"}]}
// The differences are those left after the rules (ignored ones are only
// counted). Texts are decoded from Shift-JIS, a byte that does not decode
// written \xNN; unmatched ranges are 1-based character positions, first and
// last, a double-byte character counting as one. Stale entries are given as
// the baseline holds them.
#pragma once

#include <string>

#include "report/run_check.h"
#include "report/run_report.h"

std::string Json_report(const Run_report& run, const Check_result& check);
