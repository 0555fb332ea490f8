// The summary file of a run (base name + "0.dat"), read for the report
// program: its two opening lines and the entry of every block.
#pragma once

#include <string>
#include <vector>

#include "report/result_header.h"

struct Summary_file {
  std::string environment;  // line 1: the output base name and the compare list
  std::string counts;       // line 2: compare, match, unmatch, error and unknown counts
  std::vector<Result_header> entries;
};

// Reads the summary's Shift-JIS text. False, with `error` saying why, when it
// is no summary file.
bool Parse_summary_file(const std::string& text, Summary_file& out, std::string& error);
