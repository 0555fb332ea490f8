// The JUnit XML of a check (vergla-report --junit FILE), UTF-8: one test
// suite named after the run's output base name; one test case per block
// (class name the base name, name the block's number and file names); a
// failure for a block with new differences (the counts and the first new
// differences in its message), an error for a block that could not be
// judged; one more test case "run files" with an error when a file of the
// run could not be read; the stale baseline entries in the suite's
// system-out.
#pragma once

#include <string>

#include "report/run_check.h"
#include "report/run_report.h"

std::string Junit_report(const Run_report& run, const Check_result& check,
                         const std::string& baseline_name);
