/*
 * Builds the report's model of a run from its pass file, whose first name is the summary and whose
 * other names are result files, each filed under a block number. Load_run sets folder and
 * base_name before it calls the helpers, which resolve and parse file names with them. A pass file
 * that can't be read or names nothing stops the load; later failures become entries in problems
 * and the load goes on. Sorting and the verdicts drawn from result files come last, once every
 * result file is attached.
 */
#include "report/run_report.h"

#include <algorithm>

#include "platform/host_file_name.h"
#include "report/cp932_text.h"
#include "report/file_text.h"
#include "report/pass_list.h"
#include "report/path_text.h"
#include "report/summary_file.h"

namespace {

void Load_summary(Run_report& run) {
  std::string text;
  std::string error;
  Summary_file summary;
  if (!Read_whole_file(Host_name_to_read(run.summary_name, run.folder), text, error)) {
    run.ended_early = true;
    run.problems.push_back(Cp932_to_utf8(run.summary_name) + ": " + error);
    return;
  }
  if (text.empty()) {
    run.ended_early = true;
    run.problems.push_back(Cp932_to_utf8(run.summary_name) +
                           ": empty; the run ended before it wrote its summary");
    return;
  }
  // Entries parsed before the error are dropped with the local `summary`, so the blocks then come
  // from the result files alone. ended_early stays false here, since the summary was written.
  if (!Parse_summary_file(text, summary, error)) {
    run.problems.push_back(Cp932_to_utf8(run.summary_name) + ": " + error);
    return;
  }
  run.environment = summary.environment;
  run.counts = summary.counts;
  for (Result_header& entry : summary.entries) {
    Block_report block;
    block.number = entry.number;
    block.in_summary = true;
    block.verdict = entry.verdict;
    // Moved last, after number and verdict have been read from it.
    block.entry = std::move(entry);
    run.blocks.push_back(std::move(block));
  }
}

// Loads one result file; its number and range come from its name, or from
// its header when the name has another form (0 when neither tells).
Range_result Load_result(const Run_report& run, const std::string& name, int& number) {
  Range_result result;
  result.name = name;
  number = 0;
  const bool named = Parse_result_name(name, run.base_name, number, result.range);
  std::string error;
  if (!Read_whole_file(Host_name_to_read(name, run.folder), result.file.text, error)) {
    result.problem = error;
  } else if (!Parse_result_file(result.file, error)) {
    result.problem = "not a result file (" + error + ")";
    // Load_run walks file.unreadable for results that failed too, so a half-parsed file is cleared
    // to leave a single problem for it.
    result.file = Result_file{};
  } else {
    result.loaded = true;
    if (!named) number = result.file.header.number;
  }
  return result;
}

// Finds the block or appends one with in_summary false. The reference points into run.blocks, so
// the next block added can invalidate it; use it at once. Result files that yield no number share
// block 0.
Block_report& Block_numbered(Run_report& run, int number) {
  for (Block_report& block : run.blocks) {
    if (block.number == number) return block;
  }
  Block_report block;
  block.number = number;
  run.blocks.push_back(std::move(block));
  return run.blocks.back();
}

}  // namespace

const Result_header* Block_header(const Block_report& block) {
  const Range_result* only = block.results.size() == 1 ? &block.results.front() : nullptr;
  if (only != nullptr && only->loaded) return &only->file.header;
  if (block.in_summary) return &block.entry;
  for (const Range_result& result : block.results) {
    if (result.loaded) return &result.file.header;
  }
  return nullptr;
}

// Unloaded results don't count. A parameter error decides at once, even after a differing range:
// all_match, differ, parameter_error gives parameter_error. Every other verdict but all_match
// counts as a difference.
Verdict Verdict_of_results(const std::vector<Range_result>& results) {
  bool any = false;
  bool differ = false;
  for (const Range_result& result : results) {
    if (!result.loaded) continue;
    any = true;
    if (result.file.header.verdict == Verdict::parameter_error) return Verdict::parameter_error;
    if (result.file.header.verdict != Verdict::all_match) differ = true;
  }
  if (!any) return Verdict::not_compared;
  return differ ? Verdict::differ : Verdict::all_match;
}

bool Load_run(const std::filesystem::path& folder, Run_report& run, std::string& error) {
  run = Run_report{};
  run.folder = folder;
  std::string pass_text;
  if (!Read_whole_file(folder / "Pass.dat", pass_text, error)) {
    error = "cannot read " + Path_text(folder / "Pass.dat") + ": " + error;
    return false;
  }
  const std::vector<std::string> names = Parse_pass_list(pass_text);
  if (names.empty()) {
    error = Path_text(folder / "Pass.dat") + " names no file";
    return false;
  }
  run.summary_name = names.front();
  if (!Base_of_summary_name(run.summary_name, run.base_name)) {
    run.problems.push_back(Cp932_to_utf8(run.summary_name) +
                           ": the first name of Pass.dat is not a summary file name");
  }
  Load_summary(run);
  for (std::size_t k = 1; k < names.size(); ++k) {
    int number = 0;
    Range_result result = Load_result(run, names[k], number);
    if (!result.loaded) {
      run.problems.push_back(Cp932_to_utf8(result.name) + ": " + result.problem);
    }
    for (const std::size_t line : result.file.unreadable) {
      run.problems.push_back(Cp932_to_utf8(result.name) + ": line " + std::to_string(line) +
                             " is not a record line");
    }
    Block_numbered(run, number).results.push_back(std::move(result));
  }
  std::string problem;
  if (!Load_run_warnings(folder, run.warnings, problem)) {
    run.problems.push_back(Cp932_to_utf8(run.warnings.file_name) + ": " + problem);
  }
  // Blocks known only from result files were appended behind the summary's: summary blocks 1 and 3
  // and a result file of block 2 stand as 1, 3, 2 until this sort.
  std::stable_sort(
      run.blocks.begin(), run.blocks.end(),
      [](const Block_report& a, const Block_report& b) { return a.number < b.number; });
  for (Block_report& block : run.blocks) {
    // The summary's verdict stands unless it is `ranges`, which leaves the outcome to the block's
    // result files.
    if (!block.in_summary || block.verdict == Verdict::ranges) {
      block.verdict = Verdict_of_results(block.results);
    }
  }
  return true;
}
