#include "report/run_check.h"

#include <optional>

#include "report/cp932_text.h"
#include "report/ignored_text.h"

namespace {

std::size_t Number_of(std::string_view digits) {
  std::size_t value = 0;
  for (const char c : digits) value = value * 10 + static_cast<std::size_t>(c - '0');
  return value;
}

int Hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// The record's bytes from its two hex rows (high and low digit of each
// byte); empty when the rows are missing or malformed.
std::string Bytes_from_hex(std::string_view upper, std::string_view lower) {
  std::string bytes;
  if (upper.size() != lower.size()) return bytes;
  bytes.reserve(upper.size());
  for (std::size_t k = 0; k < upper.size(); ++k) {
    const int high = Hex_digit(upper[k]);
    const int low = Hex_digit(lower[k]);
    if (high < 0 || low < 0) return {};
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

// Why a block cannot be judged, or nothing when it can.
std::optional<std::string> Block_error(const Block_report& block) {
  if (!block.in_summary) return "not in the summary: the run did not finish";
  if (block.verdict == Verdict::parameter_error) return "parameter error: not compared";
  if (block.verdict == Verdict::not_compared) return "not compared: no result file";
  for (const Range_result& result : block.results) {
    if (!result.loaded) return Cp932_to_utf8(result.name) + ": " + result.problem;
    if (!result.file.unreadable.empty()) {
      return Cp932_to_utf8(result.name) + ": line " +
             std::to_string(result.file.unreadable.front()) + " is not a record line";
    }
  }
  return std::nullopt;
}

void Collect_differences(const Range_result& result, std::vector<Difference>& out) {
  if (!result.loaded || result.file.body != Body_kind::records) return;
  const Result_file& file = result.file;
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    if (file.codes[i] == static_cast<int>(Line_code::equal) || file.codes[i] == kUnreadable) {
      continue;
    }
    Record_line record;
    if (!Parse_record_line(file.lines[i], record)) continue;
    Difference difference;
    difference.result = &result;
    difference.line_index = i;
    difference.code = std::to_string(file.codes[i]);
    const bool has_old = record.code != Line_code::new_only;
    const bool has_new = record.code != Line_code::old_only;
    if (has_old) {
      difference.old_number = Number_of(record.old_number);
      difference.old_text = record.old_data;
      Parse_unmatched_ranges(record.old_unmatched, difference.old_unmatched);
      difference.old_bytes = Bytes_from_hex(record.old_upper_hex, record.old_lower_hex);
    }
    if (has_new) {
      difference.new_number = Number_of(record.new_number);
      difference.new_text = record.new_data;
      Parse_unmatched_ranges(record.new_unmatched, difference.new_unmatched);
      difference.new_bytes = Bytes_from_hex(record.new_upper_hex, record.new_lower_hex);
    }
    out.push_back(std::move(difference));
  }
}

// A pair of records can be ignored; a record of one side only never is.
bool Is_pair(const Difference& difference) {
  return difference.old_number != 0 && difference.new_number != 0;
}

void Judge_block(const Rule_set& rules, Baseline_matcher* baseline, Block_check& check) {
  const std::vector<const Ignore_rule*> in_scope =
      Rules_for(rules, Cp932_to_utf8(check.old_name), Cp932_to_utf8(check.new_name));
  for (const Range_result& result : check.block->results) {
    Collect_differences(result, check.differences);
  }
  for (Difference& difference : check.differences) {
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
  check.verdict = check.fresh == 0 ? Check_verdict::pass : Check_verdict::fail;
}

}  // namespace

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
  if (baseline != nullptr) matcher.emplace(*baseline);
  out.run_sound = run.problems.empty();
  out.blocks.reserve(run.blocks.size());
  for (const Block_report& block : run.blocks) {
    Block_check check;
    check.block = &block;
    if (const Result_header* header = Block_header(block)) {
      check.old_name = header->old_name;
      check.new_name = header->new_name;
    }
    if (const std::optional<std::string> error = Block_error(block)) {
      check.verdict = Check_verdict::error;
      check.error = *error;
    } else {
      Judge_block(rules, matcher ? &*matcher : nullptr, check);
    }
    out.fresh += check.fresh;
    out.accepted += check.accepted;
    out.ignored += check.ignored;
    out.passed += check.verdict == Check_verdict::pass;
    out.failed += check.verdict == Check_verdict::fail;
    out.errors += check.verdict == Check_verdict::error;
    out.blocks.push_back(std::move(check));
  }
  if (matcher) {
    for (const Baseline_entry* entry : matcher->Untaken()) out.stale.push_back(*entry);
  }
  out.exit_code = out.errors > 0 || !out.run_sound ? 2 : out.failed > 0 ? 1 : 0;
  return out;
}
