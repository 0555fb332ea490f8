// The report page of a run: one self-contained HTML file (UTF-8, its style
// and script inline) with the summary table and a section per comparison
// block, used by the vergla-report program.
#pragma once

#include <string>

#include "report/run_report.h"

struct Page_options {
  // Records written out around each difference; longer runs of equal
  // records are collapsed into one row.
  int context = 3;
  // Collapsed runs carry their records (hidden until expanded) when true, or
  // when the page would carry at most kAuto_collapsed_records of them.
  bool all_records = false;
};

inline constexpr long long kAuto_collapsed_records = 20000;

// Appends the page of `run` to `out`.
void Write_page(const Run_report& run, const Page_options& options, std::string& out);
