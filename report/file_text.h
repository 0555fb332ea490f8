// A whole file held in memory and its lines, for the readers of the report
// program (the pass list, the summary and the result files).
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Reads the file into `text`. False, with `error` saying why, when it cannot
// be opened or read.
bool Read_whole_file(const std::filesystem::path& path, std::string& text, std::string& error);

// The lines of `text` without their line ends (a line feed, or a carriage
// return and a line feed, as text files are written on Windows); a last line
// without a line end counts, the empty rest after a final line end does not.
std::vector<std::string_view> Split_lines(std::string_view text);
