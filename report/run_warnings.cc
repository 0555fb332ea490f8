/*
 * Finds the warning file through a key in envdef2.dat and sorts its lines into those of the run
 * and those of each numbered block. Parse_run_warnings keeps one pointer, `into`, to the list
 * being filled and moves it at each heading, so a line goes to the group opened last.
 */
#include "report/run_warnings.h"

#include "base/decimal.h"
#include "common/record_words.h"
#include "common/warning.h"
#include "platform/host_file_name.h"
#include "report/file_text.h"
#include "report/sjis_trim.h"

namespace {

constexpr std::string_view kList_line = " LIST : ";

// The block number of a heading line, or -1 for any other line.
int Heading_number(std::string_view line) {
  const std::string_view heading = kBlock_heading;
  if (!line.starts_with(heading)) return -1;
  const std::string_view digits = Trim_blanks(line.substr(heading.size()));
  std::uint64_t number = 0;
  // Nine digits at most keep the value within a 32-bit int, so the cast can't overflow.
  if (digits.size() > 9 || !Parse_decimal(digits, number)) return -1;
  return static_cast<int>(number);
}

bool Blank(std::string_view line) { return Trim_blanks(line).empty(); }

void Drop_trailing_blanks(std::vector<std::string>& lines) {
  while (!lines.empty() && Blank(lines.back())) lines.pop_back();
}

}  // namespace

void Parse_run_warnings(std::string_view text, Run_warnings& out) {
  std::vector<std::string>* into = &out.run_lines;
  bool first = true;
  for (const std::string_view line : Split_lines(text)) {
    // The list line is skipped only as the very first line; further down it is kept as a warning.
    if (first && line.starts_with(kList_line)) {
      first = false;
      continue;
    }
    first = false;
    const int number = Heading_number(line);
    if (number >= 0) {
      Drop_trailing_blanks(*into);
      // A repeated heading goes on filling the same list, and a heading without lines still leaves
      // an empty entry. Adding to a std::map doesn't move its other lists, so `into` stays valid.
      into = &out.block_lines[number];
      continue;
    }
    if (into->empty() && Blank(line)) continue;
    into->emplace_back(line);
    if (!Blank(line)) out.last_line = line;
  }
  Drop_trailing_blanks(*into);
}

bool Load_run_warnings(const std::filesystem::path& folder, Run_warnings& out,
                       std::string& problem) {
  out = Run_warnings{};
  std::string settings;
  std::string ignored;
  if (!Read_whole_file(folder / "envdef2.dat", settings, ignored)) return true;
  for (const std::string_view record : Split_lines(settings)) {
    const std::vector<std::string> words = Get_leading_words(std::string(record), 2);
    // The tool keeps the first name when the key is repeated.
    if (words.size() == 2 && words[0] == "FILE_INFO1_WARNING_FILE" && out.file_name.empty()) {
      out.file_name = words[1];
    }
  }
  if (out.file_name.empty()) return true;
  std::string text;
  if (!Read_whole_file(Host_name_to_read(out.file_name, folder), text, problem)) return false;
  Parse_run_warnings(text, out);
  return true;
}
