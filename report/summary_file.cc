/*
 * Checks the fixed opening lines of a summary, then reads block entries until the lines run out,
 * with `k` as the cursor.
 */
#include "report/summary_file.h"

#include "report/file_text.h"
#include "report/sjis_trim.h"

namespace {

constexpr std::string_view kEnvironment = "実行環境";
constexpr std::string_view kList = " LIST : ";

}  // namespace

bool Parse_summary_file(const std::string& text, Summary_file& out, std::string& error) {
  out = Summary_file{};
  const std::vector<std::string_view> lines = Split_lines(text);
  if (lines.size() < 4 || !lines[0].starts_with(kEnvironment) || !lines[3].starts_with(kList)) {
    error = "not a summary file (no run environment and block list at its start)";
    return false;
  }
  out.environment = Trim_blanks(lines[0]);
  out.counts = Trim_blanks(lines[1]);
  std::size_t k = 4;
  while (k < lines.size()) {
    if (Trim_blanks(lines[k]).empty()) {
      ++k;
      continue;
    }
    Result_header entry;
    std::string entry_error;
    // `k` is both the start line and the place for the next one; the loop ends only because it
    // moves forward. One bad entry fails the whole file, with earlier entries still in `out`.
    if (!Parse_result_header(lines, k, true, entry, k, entry_error)) {
      error = "summary " + entry_error;
      return false;
    }
    out.entries.push_back(std::move(entry));
  }
  return true;
}
