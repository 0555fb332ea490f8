// The rows of a result body as the report page shows them, and their
// division into pages.
//
// In a block aligned by shortest edit script the changed lines are paired
// (report/sed_pairing); equal records farther than the context from every
// difference are collapsed into fold rows; and the rows are cut into parts of
// a bounded number of rows, the first written into the run's page and the
// others into pages of their own, so that no page grows with the run.
#pragma once

#include <cstddef>
#include <vector>

#include "report/result_file.h"
#include "report/sed_pairing.h"

struct Page_row {
  bool fold = false;  // a collapsed run of equal records, lines [line, last]
  std::size_t line = 0;
  std::size_t partner = kNo_line;  // a record row: the new-only line paired with `line`
  std::size_t last = 0;            // a fold: its last line
  bool difference = false;         // a record row that is not an equal pair
};

struct Row_counts {
  long long equal = 0;
  long long paired_different = 0;  // line codes 11 and 12
  long long changed = 0;           // old-only and new-only lines that the page paired
  long long removed = 0;           // old-only lines left unpaired
  long long added = 0;             // new-only lines left unpaired
  long long unreadable = 0;
  long long collapsed = 0;  // equal records inside fold rows
};

struct Body_rows {
  std::vector<Page_row> rows;
  // Index of the first row of each part; the first part starts at 0 (and is
  // empty when its budget is 0). Empty when there are no rows.
  std::vector<std::size_t> part_starts;
  Row_counts counts;
};

// The rows of `file`'s record lines, in one part: its changed lines paired
// when `pair_lines`, equal records farther than `context` rows from a
// difference collapsed.
Body_rows Make_body_rows(const Result_file& file, bool pair_lines, int context);

// Cuts the rows into parts: the first holds at most `first_budget` rows,
// every other at most `part_budget` (at least 1); a part ends early rather
// than part a difference from the context rows just before it.
void Cut_parts(Body_rows& body, std::size_t first_budget, std::size_t part_budget);
