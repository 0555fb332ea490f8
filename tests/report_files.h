// Result, summary and pass files written by hand, for the tests of the report
// program, in the layout of common/result_format.h. The texts are narrow
// literals, so they are Shift-JIS like the files the comparison writes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/result_format.h"

namespace report_files {

// The header of comparison `number` with the verdict text as written (" 全部一致 ",
// "不一致", " パラメータ　エラー ", "*****"), as a result file holds it.
inline std::string Header(int number, const std::string& verdict) {
  namespace rf = result_format;
  const auto text = [](std::string_view label) { return std::string(label); };
  return text(rf::kTitle) + " " + std::to_string(number) + " " + verdict + "\n" + " \n" +
         " Thu Dec 24 20:32:23 2026 \n" + text(rf::kNew_file) + " new.txt " +
         text(rf::kRecord_count) + " 6  ( 3 )  \n" + text(rf::kOld_file) + " old.txt " +
         text(rf::kRecord_count) + " 5  \n" + text(rf::kKey_match) + " 1 " +
         text(rf::kRecord_match) + " 2\n" + text(rf::kNew_unmatch) + " 1 " +
         text(rf::kOld_unmatch) + " 0\n" + text(rf::kNew_unmatch_list) + " {2-1} 1件 / \n" +
         text(rf::kOld_unmatch_list) + " {2-1} 1件 / {5-2} 3件 / \n" + text(rf::kKind_file) +
         " sw_kind_compare_file  :  SW_SED_COMPARE\n" + text(rf::kReplacement) + " .\n" +
         text(rf::kSeconds) + " 7\n" + text(rf::kNew_range) + text(rf::kNew_range_one) + " 2 " +
         text(rf::kRange_length) + " 3  \n" + text(rf::kOld_range) + text(rf::kOld_range_one) +
         " 2 " + text(rf::kRange_length) + " 3  \n" + text(rf::kKey_title) + "\n" +
         "             kind_sep_pos       :  未指定\n";
}

// The column heads and the legend that follow the header.
inline std::string Heads(bool hex) {
  namespace rf = result_format;
  std::string text = " \n";
  for (const std::string_view head : rf::kHeads_front) (text += head) += '\t';
  for (const std::string_view head : rf::kHeads_hex) (text += hex ? head : "") += '\t';
  for (const std::string_view head : rf::kHeads_back) (text += head) += '\t';
  text += " \n";
  (text += rf::kLegend) += '\n';
  return text;
}

// A whole result file with these record lines (each without its line feed).
inline std::string Result(int number, const std::vector<std::string>& lines, bool hex = false) {
  std::string text = Header(number, "不一致") + Heads(hex) + " \n";
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// An equal pair of text records on line `number` of both files.
inline std::string Equal_line(int number, const std::string& text) {
  const std::string n = std::to_string(number);
  return "10\t\t\t" + n + "\t" + text + "\t" + n + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t ";
}

// A differing pair: new and old text with their unmatched texts.
inline std::string Changed_line(int number, const std::string& new_text,
                                const std::string& old_text, const std::string& new_unmatched,
                                const std::string& old_unmatched) {
  const std::string n = std::to_string(number);
  return "11\t1\t1\t" + n + "\t" + new_text + "\t" + n + "\t" + old_text +
         "\t1,1,\t1,1,\t\t\t\t\t\t\t" + new_unmatched + "\t" + old_unmatched + "\t ";
}

// A record of the old file only, on its line `number`.
inline std::string Old_only_line(int number, const std::string& text) {
  return "20\t\t\t\t\t" + std::to_string(number) + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t ";
}

// A record of the new file only, on its line `number`.
inline std::string New_only_line(int number, const std::string& text) {
  return "0\t\t\t" + std::to_string(number) + "\t" + text + "\t\t\t\t\t\t\t\t\t\t\t\t\t ";
}

}  // namespace report_files
