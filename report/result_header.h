// The header block of a result file, and of a block's entry in the summary
// file, read back for the report program.
//
// The same block of lines opens every result file and every entry of the
// summary list; the reader keeps its values as Shift-JIS text (the page
// decodes them) and the two numbers the page works with.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// What a comparison came to, as its header says.
enum class Verdict {
  all_match,        // " 全部一致 "
  differ,           // "不一致"
  parameter_error,  // " パラメータ　エラー "
  ranges,           // "*****": a summary entry of a block with several line ranges
  not_compared,     // no result (given by the reader of the run, never by a header)
};

struct Result_header {
  int number = 0;  // the comparison number
  Verdict verdict = Verdict::not_compared;
  std::string date;
  std::string new_name;
  std::string new_count;
  std::string new_window;  // the records of the line range, empty without one
  std::string old_name;
  std::string old_count;
  std::string old_window;
  std::string binary_size;  // empty for a text file
  std::string key_match_count;
  std::string record_match_count;
  std::string new_unmatch_count;
  std::string old_unmatch_count;
  std::string new_unmatch_list;  // "*****" when not known
  std::string old_unmatch_list;
  std::string seconds;
  std::vector<std::pair<std::string, std::string>> options;  // label, value
  std::string new_range;
  std::string old_range;
  std::vector<std::string> key_lines;  // the key definition, as written
};

// Reads the header that starts at lines[first]. A result file's header ends
// before its empty line and column heads (`summary_entry` false); a summary
// entry ends with its rule of "=" characters (`summary_entry` true), which is
// consumed. Sets `next` to the first line after the header. False, with
// `error` naming the line, when the lines are no such header.
bool Parse_result_header(const std::vector<std::string_view>& lines, std::size_t first,
                         bool summary_entry, Result_header& out, std::size_t& next,
                         std::string& error);
