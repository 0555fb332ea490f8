/*
 * Judges each block of a run and sums the verdicts up to an exit code. Check_run first asks
 * Block_error whether a block can be judged at all; if so, Judge_block collects its differences
 * and marks each as ignored by a rule, accepted by the baseline, or fresh. One Baseline_matcher
 * serves all blocks, and the entries left in it at the end are reported as stale. The result
 * points into the run's blocks and result files, so the run must outlive it.
 */
#include "report/run_check.h"

#include <optional>

#include "base/decimal.h"
#include "report/cp932_text.h"
#include "report/ignored_text.h"
#include "report/sed_pairing.h"

namespace {

// Is_pair reads a 0 as "no record on this side".
std::size_t Number_of(std::string_view digits) {
  std::uint64_t value = 0;
  Parse_decimal(digits, value);  // an empty column is 0
  return static_cast<std::size_t>(value);
}

// Why a block cannot be judged, or nothing when it can.
std::optional<std::string> Block_error(const Block_report& block) {
  // The first reason found is the one reported, from the block as a whole down to its single
  // result files.
  if (!block.in_summary) return "not in the summary: the run did not finish";
  if (block.verdict == Verdict::parameter_error) return "parameter error: not compared";
  if (block.verdict == Verdict::not_compared) return "not compared: no result file";
  for (const Range_result& result : block.results) {
    if (!result.loaded) return Cp932_to_utf8(result.name) + ": " + result.problem;
    // One unreadable line is enough to refuse the block, since nothing can tell whether it hides a
    // difference.
    if (!result.file.unreadable.empty()) {
      return Cp932_to_utf8(result.name) + ": line " +
             std::to_string(result.file.unreadable.front()) + " is not a record line";
    }
  }
  return std::nullopt;
}

void Take_old_side(const Record_line& record, Difference& difference) {
  difference.old_number = Number_of(record.old_number);
  difference.old_text = record.old_data;
  difference.old_bytes = Record_bytes(record.old_data, record.old_upper_hex, record.old_lower_hex);
}

void Take_new_side(const Record_line& record, Difference& difference) {
  difference.new_number = Number_of(record.new_number);
  difference.new_text = record.new_data;
  difference.new_bytes = Record_bytes(record.new_data, record.new_upper_hex, record.new_lower_hex);
}

// The difference of one body line (a pair the tool compared, or a record of
// one side only).
Difference Line_difference(const Range_result& result, std::size_t line,
                           const Record_line& record) {
  Difference difference;
  difference.result = &result;
  difference.line_index = line;
  difference.code = std::to_string(static_cast<int>(record.code));
  // Each side is skipped only for the code of the opposite side, so a compared pair gets both. The
  // side left out keeps its initial number, by which Is_pair knows a one-sided record.
  if (record.code != Line_code::new_only) {
    Take_old_side(record, difference);
    Parse_unmatched_ranges(record.old_unmatched, difference.old_unmatched);
  }
  if (record.code != Line_code::old_only) {
    Take_new_side(record, difference);
    Parse_unmatched_ranges(record.new_unmatched, difference.new_unmatched);
  }
  return difference;
}

// The difference of an old-only line and the new-only line the SED pairing
// puts beside it, with the characters that differ marked by the pairing.
Difference Paired_difference(const Range_result& result, const Sed_row& row,
                             const Record_line& old_line, const Record_line& new_line,
                             const Char_options& options) {
  Difference difference;
  difference.result = &result;
  difference.line_index = row.line;
  difference.partner_index = row.partner;
  // The two lines carry one-sided codes of their own in the file; the pair gets a common code in
  // their place.
  difference.code = kChanged_pair_code;
  Take_old_side(old_line, difference);
  Take_new_side(new_line, difference);
  // The marks come from a fresh comparison of the two records, not from the unmatched columns of
  // their lines as in Line_difference.
  Pair_marks marks = Compare_changed_pair(old_line, new_line, options);
  difference.old_unmatched = std::move(marks.old_unmatched);
  difference.new_unmatched = std::move(marks.new_unmatched);
  return difference;
}

// The differences of a result file in reading order; in a block aligned by
// shortest edit script, its old-only and new-only lines paired.
void Collect_differences(const Range_result& result, std::vector<Difference>& out) {
  // A header without a body and an all-match box hold no record lines, so they add nothing.
  if (!result.loaded || result.file.body != Body_kind::records) return;
  const Result_file& file = result.file;
  const bool paired = Aligned_by_script(file.header);
  const Char_options options = Char_options_of(file.header);
  // An unreadable line has no code to judge by and is not counted as a difference.
  const auto differs = [&](std::size_t line) {
    return file.codes[line] != static_cast<int>(Line_code::equal) &&
           file.codes[line] != kUnreadable;
  };
  const auto add_line = [&](std::size_t line) {
    Record_line record;
    if (differs(line) && Parse_record_line(file.lines[line], record)) {
      out.push_back(Line_difference(result, line, record));
    }
  };
  if (!paired) {
    for (std::size_t line = 0; line < file.lines.size(); ++line) add_line(line);
    return;
  }
  // A row without a partner goes through add_line, which also drops it when its line is equal or
  // unreadable.
  for (const Sed_row& row : Pair_changed_lines(file.codes)) {
    Record_line old_line;
    Record_line new_line;
    // The partner is compared with kNo_line before it serves as an index into the lines.
    if (row.partner != kNo_line && Parse_record_line(file.lines[row.line], old_line) &&
        Parse_record_line(file.lines[row.partner], new_line)) {
      out.push_back(Paired_difference(result, row, old_line, new_line, options));
    } else {
      add_line(row.line);
    }
  }
}

// A pair of records can be ignored; a record of one side only never is.
bool Is_pair(const Difference& difference) {
  return difference.old_number != 0 && difference.new_number != 0;
}

void Judge_block(const Rule_set& rules, Baseline_matcher* baseline, Block_check& check) {
  // The header's names are converted because the globs of the rules are UTF-8.
  const std::vector<const Ignore_rule*> in_scope =
      Rules_for(rules, Cp932_to_utf8(check.old_name), Cp932_to_utf8(check.new_name));
  // The differences of all line ranges are gathered first, so the block gets one verdict over all
  // its result files.
  for (const Range_result& result : check.block->results) {
    Collect_differences(result, check.differences);
  }
  for (Difference& difference : check.differences) {
    // The rules come before the baseline. An ignored difference leaves the loop early and never
    // asks for a baseline entry, so an entry written for it can end up stale.
    if (Is_pair(difference)) {
      Ignore_verdict verdict =
          Judge_pair(in_scope, {difference.old_text, &difference.old_unmatched},
                     {difference.new_text, &difference.new_unmatched});
      if (verdict.ignored) {
        difference.status = Difference_status::ignored;
        difference.rule_lines = std::move(verdict.rule_lines);
        ++check.ignored;
        continue;
      }
    }
    difference.baseline_line =
        baseline == nullptr ? 0 : baseline->Take(Entry_of(check, difference));
    if (difference.baseline_line != 0) {
      difference.status = Difference_status::accepted;
      ++check.accepted;
    } else {
      ++check.fresh;
    }
  }
  // Only fresh differences fail a block: with 3 differences, 1 ignored and 2 accepted, it passes;
  // with 1 of them fresh, it fails.
  check.verdict = check.fresh == 0 ? Check_verdict::pass : Check_verdict::fail;
}

}  // namespace

// Builds the key by which a difference is looked up in the baseline. No record number goes into
// it, so the same difference further down the file still gives an equal entry. The record's bytes
// are preferred, and its text is used when there are none.
Baseline_entry Entry_of(const Block_check& block, const Difference& difference) {
  const auto record = [](const std::string& bytes, std::string_view text) {
    return Baseline_field(bytes.empty() ? text : std::string_view(bytes));
  };
  return {Baseline_field(block.old_name),
          Baseline_field(block.new_name),
          difference.code,
          record(difference.old_bytes, difference.old_text),
          record(difference.new_bytes, difference.new_text),
          0};
}

Check_result Check_run(const Run_report& run, const Rule_set& rules,
                       const std::vector<Baseline_entry>* baseline) {
  Check_result out;
  std::optional<Baseline_matcher> matcher;
  // Without a baseline the matcher stays empty, so nothing is accepted and nothing is reported as
  // stale.
  if (baseline != nullptr) matcher.emplace(*baseline);
  out.run_sound = run.problems.empty();
  out.blocks.reserve(run.blocks.size());
  for (const Block_report& block : run.blocks) {
    Block_check check;
    check.block = &block;
    // A block may have no header to read; its names then stay empty.
    if (const Result_header* header = Block_header(block)) {
      check.old_name = header->old_name;
      check.new_name = header->new_name;
    }
    if (const std::optional<std::string> error = Block_error(block)) {
      // A block in error is not judged, so it adds no differences to the sums below.
      check.verdict = Check_verdict::error;
      check.error = *error;
    } else {
      Judge_block(rules, matcher ? &*matcher : nullptr, check);
    }
    out.fresh += check.fresh;
    out.accepted += check.accepted;
    out.ignored += check.ignored;
    // Each comparison adds 0 or 1. A block ends as pass, fail or error, so it is counted in
    // exactly one of the three.
    out.passed += check.verdict == Check_verdict::pass;
    out.failed += check.verdict == Check_verdict::fail;
    out.errors += check.verdict == Check_verdict::error;
    out.blocks.push_back(std::move(check));
  }
  // This has to wait for the last block, since any block may still take an entry.
  if (matcher) {
    for (const Baseline_entry* entry : matcher->Untaken()) out.stale.push_back(*entry);
  }
  // Errors and an unsound run outrank failures: 1 error and 3 failed blocks give 2, while 3 failed
  // blocks alone give 1. Stale entries do not change the code.
  out.exit_code = out.errors > 0 || !out.run_sound ? 2 : out.failed > 0 ? 1 : 0;
  return out;
}
