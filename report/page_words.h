// The words of the report page in its two languages: Japanese, the result
// files' own language and the default, and English (vergla-report --lang en).
// The page writer takes every label, verdict and message from here.
//
// The texts are UTF-8 (u8 literals): the page is UTF-8, while the narrow
// literals of this build are Shift-JIS.
#pragma once

#include <string>

#include "report/check_marks.h"
#include "report/result_header.h"

enum class Page_language { ja, en };

struct Page_words {
  const char* lang;  // the page's lang attribute
  const char* report;
  const char* folder;
  const char* summary;
  const char* block;  // "Block" before a number
  const char* blocks_count;
  // Verdicts.
  const char* all_match;
  const char* differ;
  const char* parameter_error;
  const char* not_compared;
  // Summary table heads.
  const char* verdict;
  const char* old_file;
  const char* new_file;
  const char* old_records;
  const char* new_records;
  const char* equal;
  const char* paired_different;
  const char* old_only;
  const char* new_only;
  const char* seconds;
  // Line codes as the record table shows them; `changed` for a pair that
  // the page made of an old-only and a new-only line.
  const char* code_equal;
  const char* code_key_match;
  const char* code_positional;
  const char* code_old_only;
  const char* code_new_only;
  const char* code_changed;
  const char* code_unreadable;
  // The compact header.
  const char* old_side;
  const char* new_side;
  const char* no_name;
  const char* records_unit;
  const char* in_line_range;
  const char* records;
  const char* different;  // pairs that differ, in the counts of a header
  const char* changed;
  const char* removed;
  const char* added;
  const char* unmatched_ranges;
  const char* none;
  const char* line_range;
  const char* binary_size;
  const char* bytes;
  const char* options;
  const char* run;
  const char* seconds_unit;
  const char* key;
  const char* key_definition;
  // Record tables.
  const char* line_code;
  const char* old_number;
  const char* old_record;
  const char* new_number;
  const char* new_record;
  const char* equal_record;  // "N equal records", the count before it
  const char* not_written;   // a collapsed run whose records the page leaves out
  const char* no_records;    // the body of a refused comparison
  const char* no_result;     // a block the pass file names no result file of
  const char* more_rows;     // "N more differences", the count before it
  const char* continued_in;  // the link to the rest
  const char* part;          // "part k of n"
  const char* part_of;
  const char* previous_part;
  const char* next_part;
  const char* back_to_run;
  // Reasons and an unfinished run.
  const char* warnings;
  const char* run_warnings;
  const char* ended_early;
  const char* finished_blocks;
  const char* was_comparing;
  const char* last_message;
  // Reading aids.
  const char* keys;
  const char* differences_only;
  const char* legend;
  const char* legend_text;  // HTML
  // A check's marks (vergla-report --check with -o).
  Check_words check;
};

const Page_words& Words_for(Page_language language);

// The word of a verdict.
const char* Verdict_word(const Page_words& words, Verdict verdict);
