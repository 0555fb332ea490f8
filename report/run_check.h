// The check of a run (vergla-report --check): every difference of every
// block judged against the rules (ignored when all its unmatched characters
// lie in text they leave out) and the baseline (accepted when an equal
// entry is there), a verdict per block and the exit code. The listing, the
// JUnit and JSON writers, the baseline writer and the page read its result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "report/baseline_file.h"
#include "report/record_line.h"
#include "report/rules_file.h"
#include "report/run_report.h"

enum class Difference_status { fresh, accepted, ignored };  // fresh: new, fails the check

// The line code of a changed pair of the SED pairing: an old-only line ("20")
// and the new-only line ("0") beside it.
inline constexpr const char* kChanged_pair_code = "20+0";

// One difference: a record pair that differs, or a record only one side has.
struct Difference {
  const Range_result* result = nullptr;  // the result file that shows it
  std::size_t line_index = 0;            // its body line there (the old-only line of a pair)
  std::size_t partner_index = SIZE_MAX;  // a changed pair's new-only line
  std::string code;  // the line code as written ("11", "12", "20", "0"), or kChanged_pair_code
  std::size_t old_number = 0;  // 0: no old record
  std::size_t new_number = 0;  // 0: no new record
  std::string_view old_text;   // Shift-JIS, after the run's character replacement
  std::string_view new_text;
  // The records' own bytes where the line carries their hex rows (a binary
  // file, hex printing; the texts above have unprintable bytes replaced),
  // else the texts.
  std::string old_bytes;
  std::string new_bytes;
  std::vector<Byte_range> old_unmatched;
  std::vector<Byte_range> new_unmatched;
  Difference_status status = Difference_status::fresh;
  std::vector<int> rule_lines;  // ignored: the rules that cover it
  int baseline_line = 0;        // accepted: its baseline line
};

enum class Check_verdict { pass, fail, error };

struct Block_check {
  const Block_report* block = nullptr;
  std::string old_name;  // Shift-JIS, as the run wrote it
  std::string new_name;
  Check_verdict verdict = Check_verdict::pass;
  std::string error;  // why the block is an error (UTF-8)
  std::size_t fresh = 0, accepted = 0, ignored = 0;
  std::vector<Difference> differences;  // in file order, ignored ones too
};

struct Check_result {
  std::vector<Block_check> blocks;
  std::vector<Baseline_entry> stale;  // baseline entries no difference took
  std::size_t fresh = 0, accepted = 0, ignored = 0;
  std::size_t passed = 0, failed = 0, errors = 0;
  bool run_sound = true;  // every file read, the run finished
  int exit_code = 0;      // 0 nothing new, 1 a block with new differences, 2 an error
};

// The baseline entry of a difference of `block`.
Baseline_entry Entry_of(const Block_check& block, const Difference& difference);

// Checks `run` with `rules` and, when given, `baseline`.
Check_result Check_run(const Run_report& run, const Rule_set& rules,
                       const std::vector<Baseline_entry>* baseline);
