// A run of the comparison tool as the report program sees it: the summary
// and every result file that its pass file names, grouped by comparison
// block, with whatever could not be read.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "report/result_file.h"
#include "report/result_header.h"
#include "report/run_warnings.h"

// One result file of a block.
struct Range_result {
  std::string name;  // as the pass file names it (Shift-JIS)
  int range = 0;     // the line range number, 0 for the block's only result file
  bool loaded = false;
  std::string problem;  // why it could not be shown, when not loaded
  Result_file file;
};

struct Block_report {
  int number = 0;
  bool in_summary = false;
  Result_header entry;  // the summary's entry, when in_summary
  Verdict verdict = Verdict::not_compared;
  std::vector<Range_result> results;
};

struct Run_report {
  std::filesystem::path folder;
  std::string summary_name;  // Shift-JIS, as in the pass file
  std::string base_name;     // the output base name
  std::string environment;   // the summary's first two lines
  std::string counts;
  std::vector<Block_report> blocks;   // by number
  std::vector<std::string> problems;  // every file that could not be read, and why (UTF-8)
  Run_warnings warnings;
  // The summary is missing or empty: the tool writes it last, so the run
  // ended before its end (a fatal error). The blocks then are those whose
  // result files the pass file names.
  bool ended_early = false;
};

// Reads the run in `folder`. False, with `error` saying why, only when there
// is no run to show (no readable pass file, or one that names nothing);
// files that are missing or unreadable are recorded in the report instead.
bool Load_run(const std::filesystem::path& folder, Run_report& run, std::string& error);

// The header that describes a block as a whole: its only result file's
// header (which holds the unmatched ranges), else its summary entry, else the
// header of its first readable result file; none when there is none.
const Result_header* Block_header(const Block_report& block);

// The verdict of a block whose summary entry does not give one: from its
// result files.
Verdict Verdict_of_results(const std::vector<Range_result>& results);
