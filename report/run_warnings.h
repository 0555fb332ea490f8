// The warning file of a run, read for the report page: the lines that belong
// to each comparison block (why a block is a parameter error or was not
// compared) and those of the definition files before the first block.
//
// The run's envdef2.dat names the warning file (FILE_INFO1_WARNING_FILE); the
// tool writes it at process end, after a fatal error too, each block's lines
// after a heading with the block's number.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct Run_warnings {
  std::string file_name;                                // Shift-JIS; empty when none is named
  std::vector<std::string> run_lines;                   // before the first block heading
  std::map<int, std::vector<std::string>> block_lines;  // by block number
  std::string last_line;                                // the last line that is not blank
};

// Reads the warning file's Shift-JIS text. Empty lines (which close a group
// of lines) are kept inside a block's lines, not at their ends.
void Parse_run_warnings(std::string_view text, Run_warnings& out);

// The warning file named by envdef2.dat in `folder`, read. False, with
// `problem` saying why, when envdef2.dat names one that cannot be read;
// true with nothing read when there is no envdef2.dat or it names none.
bool Load_run_warnings(const std::filesystem::path& folder, Run_warnings& out,
                       std::string& problem);
