/*
 * Splits the text of a result file into lines and sorts what follows the header into one of three
 * bodies: nothing, the all-match box, or record lines. Parse_result_header reads the header first
 * and leaves `k` at the line where this code goes on. The stored lines are views into `file.text`,
 * so that text must be set before the call and stay unchanged after it.
 */
#include "report/result_file.h"

#include "common/result_format.h"
#include "report/file_text.h"
#include "report/sjis_trim.h"

namespace {

namespace rf = result_format;

int Code_of(std::string_view line) {
  Record_line record;
  if (!Parse_record_line(line, record)) return kUnreadable;
  return static_cast<int>(record.code);
}

}  // namespace

bool Parse_result_file(Result_file& file, std::string& error) {
  std::vector<std::string_view> all = Split_lines(file.text);
  std::size_t k = 0;
  if (!Parse_result_header(all, 0, false, file.header, k, error)) return false;
  // k is the empty line before the column heads, which the header reader saw.
  file.hex_columns = all[k + 1].find(rf::kHeads_hex[0]) != std::string_view::npos;
  // Reading all[k + 1] above was within bounds because the header ends only where the column heads
  // follow. Now k stands on the legend.
  k += 2;
  if (k >= all.size() || !all[k].starts_with(rf::kLegend)) {
    error = "line " + std::to_string(k + 1) + ": the legend of the line codes is missing";
    return false;
  }
  ++k;
  if (k == all.size()) {
    file.body = Body_kind::none;
    return true;
  }
  if (all[k] != " ") {
    error = "line " + std::to_string(k + 1) + ": the body does not open with its empty line";
    return false;
  }
  ++k;
  // Both the opening line and the exact number of lines left must fit; otherwise the body is read
  // as records.
  if (k < all.size() && all[k] == rf::kBox_open && all.size() - k == rf::kBox_lines) {
    file.body = Body_kind::all_match;
    std::string_view middle = Trim_blanks(all[k + rf::kBox_middle]);
    // Drops the first and last byte of the line, then the blanks inside them.
    if (middle.size() >= 2) middle = Trim_blanks(middle.substr(1, middle.size() - 2));
    file.box_text = middle;
    return true;
  }
  file.body = Body_kind::records;
  all.erase(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(k));
  file.lines = std::move(all);
  file.codes.resize(file.lines.size());
  for (std::size_t i = 0; i < file.lines.size(); ++i) {
    file.codes[i] = Code_of(file.lines[i]);
    if (file.codes[i] == kUnreadable) file.unreadable.push_back(k + i + 1);
  }
  return true;
}
