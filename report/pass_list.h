// The pass file of a run, Pass.dat: the names of the files the run wrote,
// each followed by a comma, the summary first and then every result file in
// the order written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The names in the pass file's text, in order; blank names are left out.
std::vector<std::string> Parse_pass_list(std::string_view text);

// The output base name of a summary file name (base name + "0.dat"), or
// false when the name has another form.
bool Base_of_summary_name(std::string_view summary, std::string& base);

// The comparison number and range number (0 when the name has none) of a
// result file name: base + number + ".dat", or base + number + "-" + range +
// ".dat". False when the name has another form.
bool Parse_result_name(std::string_view name, std::string_view base, int& number, int& range);
