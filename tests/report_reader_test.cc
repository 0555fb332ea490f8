/*
 * Checks the reader of a run's output from the smallest piece up: single record lines and their
 * byte ranges, then whole result files, the list of file names, the summary file, and last a
 * folder loaded as one run. Input is built in memory as text, or written to a temporary folder for
 * the run tests, so the tool itself isn't started. A parser reports refusal by its return value,
 * and most tests assert that value before they look at the fields it filled. The fixtures in
 * report_files and Summary_entry build the shared header layout, so a change of layout reaches
 * many tests at once.
 */
#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "report/file_text.h"
#include "report/pass_list.h"
#include "report/record_line.h"
#include "report/result_file.h"
#include "report/result_header.h"
#include "report/run_report.h"
#include "report/summary_file.h"
#include "tests/report_files.h"
#include "tests/test_support.h"
#ifndef _WIN32
#include "tests/scoped_locale.h"
#endif

namespace {

using report_files::Changed_line;
using report_files::Equal_line;

// A record line is 17 columns, each ended by a tab, and then one closing space. Columns 4 and 5
// hold the new side's number and data, 6 and 7 the old side's, so new comes before old both in the
// line and in Case. The side that a one-sided line lacks reads as empty strings, and an equal line
// may pair different numbers (7 and 6) with empty data.
TEST(ReportRecordLine, ReadsEveryLineCode) {
  struct Case {
    std::string line;
    Line_code code;
    std::string new_number, new_data, old_number, old_data;
  };
  const Case cases[] = {
      {Equal_line(4, "abc"), Line_code::equal, "4", "abc", "4", "abc"},
      {"11\t1\t2\t3\tax\t2\tbx\t2,2,\t2,2,\t\t\t\t\t\t\t{1-1}\t{1-1}\t ", Line_code::key_match, "3",
       "ax", "2", "bx"},
      {"12\t1\t1\t2\tREC2\t2\tREC3\t1,3,\t1,3,\t\t\t\t\t\t\t{4-1}\t{4-1}\t ", Line_code::positional,
       "2", "REC2", "2", "REC3"},
      {"20\t\t\t\t\t3\tbeta\t\t\t\t\t\t\t\t\t\t\t ", Line_code::old_only, "", "", "3", "beta"},
      {"0\t\t\t3\tBETA\t\t\t\t\t\t\t\t\t\t\t\t\t ", Line_code::new_only, "3", "BETA", "", ""},
      {"10\t\t\t7\t\t6\t\t\t\t\t\t\t\t\t\t\t\t ", Line_code::equal, "7", "", "6", ""},
  };
  for (const Case& c : cases) {
    Record_line record;
    ASSERT_TRUE(Parse_record_line(c.line, record)) << c.line;
    EXPECT_EQ(record.code, c.code);
    EXPECT_EQ(record.new_number, c.new_number);
    EXPECT_EQ(record.new_data, c.new_data);
    EXPECT_EQ(record.old_number, c.old_number);
    EXPECT_EQ(record.old_data, c.old_data);
  }
}

// The two hex columns of a side are read downwards: 5443 over 2532 gives 52 45 43 32, which is
// "REC2". The sixth byte is FF in the new record and 11 in the old one, hence {6-1} on both sides.
TEST(ReportRecordLine, ReadsRangesAndHexRows) {
  Record_line record;
  ASSERT_TRUE(Parse_record_line(
      "12\t1\t1\t2\tREC2....\t2\tREC2....\t1,5,7,8,\t1,5,7,8,\t54431F11\t25320F23\t54431111\t"
      "25320123\t\t\t{6-1}\t{6-1}{8-2}\t ",
      record));
  EXPECT_EQ(record.new_upper_hex, "54431F11");
  EXPECT_EQ(record.new_lower_hex, "25320F23");
  EXPECT_EQ(record.old_upper_hex, "54431111");
  EXPECT_EQ(record.old_lower_hex, "25320123");
  EXPECT_EQ(record.new_matched, "1,5,7,8,");
  std::vector<Byte_range> ranges;
  // The text counts positions from 1 and Byte_range from 0, so {6-1}{8-2} becomes {5, 1} and {7,
  // 2}. The parser gets only the column text and can't hold a range against the record's length:
  // {8-2} reaches past these eight bytes and is still read.
  ASSERT_TRUE(Parse_unmatched_ranges(record.old_unmatched, ranges));
  EXPECT_EQ(ranges, (std::vector<Byte_range>{{5, 1}, {7, 2}}));
}

TEST(ReportRecordLine, RefusesMalformedLines) {
  const std::string good = Equal_line(1, "a");
  // Each entry breaks one rule of the layout, so a failure points to the check that was lost.
  const std::string bad[] = {
      good.substr(0, good.size() - 1),                // no closing space
      "10\t\t\t1\ta\t1\ta\t\t\t\t\t\t\t\t\t\t ",      // 16 columns
      "10\t\t\t1\ta\t1\ta\t\t\t\t\t\t\t\t\t\t\t\t ",  // 18 columns
      "13\t\t\t1\ta\t1\ta\t\t\t\t\t\t\t\t\t\t\t ",    // unknown code
      "10\t\t\t1x\ta\t1\ta\t\t\t\t\t\t\t\t\t\t\t ",   // number not digits
      "",
  };
  for (const std::string& line : bad) {
    Record_line record;
    EXPECT_FALSE(Parse_record_line(line, record)) << line;
  }
  // In order: position 0, which a count from 1 doesn't have; no closing brace; no braces; no
  // length; text after the last range; no position.
  for (const char* text : {"{0-1}", "{3-1", "3-1", "{3-}", "{3-1}x", "{-1}"}) {
    std::vector<Byte_range> ranges;
    EXPECT_FALSE(Parse_unmatched_ranges(text, ranges)) << text;
  }
}

// A body line that can't be read doesn't fail the file. It keeps its place in codes as
// kUnreadable, so the codes still run parallel to the body lines, and its line number goes to
// unreadable.
TEST(ReportResultFile, ReadsHeaderAndBody) {
  Result_file file;
  file.text = report_files::Result(
      2, {Equal_line(1, "ab"), Changed_line(2, "xyz", "xQz", "{2-1}", "{2-1}"), "garbage"});
  std::string error;
  ASSERT_TRUE(Parse_result_file(file, error)) << error;
  const Result_header& h = file.header;
  EXPECT_EQ(h.number, 2);
  EXPECT_EQ(h.verdict, Verdict::differ);
  EXPECT_EQ(h.date, "Thu Dec 24 20:32:23 2026");
  EXPECT_EQ(h.new_name, "new.txt");
  // Counts stay text as the header shows them. That keeps an absent value (the empty old_window)
  // apart from a count of "0".
  EXPECT_EQ(h.new_count, "6");
  EXPECT_EQ(h.new_window, "3");
  EXPECT_EQ(h.old_name, "old.txt");
  EXPECT_EQ(h.old_count, "5");
  EXPECT_EQ(h.old_window, "");
  EXPECT_EQ(h.key_match_count, "1");
  EXPECT_EQ(h.record_match_count, "2");
  EXPECT_EQ(h.new_unmatch_count, "1");
  EXPECT_EQ(h.old_unmatch_count, "0");
  EXPECT_EQ(h.old_unmatch_list, "{2-1} 1件 / {5-2} 3件 /");
  EXPECT_EQ(h.seconds, "7");
  // The range text is kept as written, with its full-width and repeated spaces.
  EXPECT_EQ(h.new_range, "新　位置　 2  　長さ  3");
  ASSERT_EQ(h.options.size(), 2u);
  EXPECT_EQ(h.options[1].first, "表示不可文字置換");
  EXPECT_EQ(h.options[1].second, ".");
  EXPECT_EQ(h.key_lines.size(), 2u);
  EXPECT_FALSE(file.hex_columns);
  EXPECT_EQ(file.body, Body_kind::records);
  EXPECT_EQ(file.codes, (std::vector<int>{10, 11, kUnreadable}));
  // Line numbers count from 1 over the whole file. With H lines ahead of the body, the two good
  // records are lines H+1 and H+2 and "garbage" is H+3. H is taken from a result without records,
  // so the test follows the fixture when its header grows.
  const std::size_t header_lines = Split_lines(report_files::Result(2, {})).size();
  EXPECT_EQ(file.unreadable, (std::vector<std::size_t>{header_lines + 3}));
}

TEST(ReportResultFile, ReadsWindowsLineEnds) {
  std::string text = report_files::Result(3, {Equal_line(1, "ab")});
  std::string crlf;
  // Each "\n" becomes "\r\n". A carriage return left behind would show in the last header field or
  // hide the closing space that a record line must end with.
  for (const char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  Result_file file;
  file.text = crlf;
  std::string error;
  ASSERT_TRUE(Parse_result_file(file, error)) << error;
  EXPECT_EQ(file.header.seconds, "7");
  EXPECT_EQ(file.codes, (std::vector<int>{10}));
}

TEST(ReportResultFile, ReadsTheOtherBodiesAndVerdicts) {
  const std::string box =
      "   \n"
      " ********************************************************** \n"
      " *                                                        * \n"
      " *    全件　MATCH                                         * \n"
      " *                                                        * \n"
      " ********************************************************** \n";
  struct Case {
    std::string text;
    Verdict verdict;
    Body_kind body;
    bool hex;
  };
  // The body kind follows from what comes after the column heads: the box gives all_match, nothing
  // at all gives none, and the empty line alone gives records even though no record follows.
  // Verdict texts are recognized with or without spaces around them.
  const Case cases[] = {
      {report_files::Header(1, " 全部一致 ") + report_files::Heads(false) + " \n" + box,
       Verdict::all_match, Body_kind::all_match, false},
      {report_files::Header(8, " パラメータ　エラー ") + report_files::Heads(false),
       Verdict::parameter_error, Body_kind::none, false},
      {report_files::Header(6, "不一致") + report_files::Heads(true) + " \n", Verdict::differ,
       Body_kind::records, true},
  };
  for (const Case& c : cases) {
    Result_file file;
    file.text = c.text;
    std::string error;
    ASSERT_TRUE(Parse_result_file(file, error)) << error;
    EXPECT_EQ(file.header.verdict, c.verdict);
    EXPECT_EQ(file.body, c.body);
    EXPECT_EQ(file.hex_columns, c.hex);
  }
  Result_file file;
  file.text = report_files::Header(1, " 全部一致 ") + report_files::Heads(false) + " \n" + box;
  std::string error;
  ASSERT_TRUE(Parse_result_file(file, error));
  // The frame of asterisks and the padding are dropped, but the full-width space inside the
  // message stays.
  EXPECT_EQ(file.box_text, "全件　MATCH");
}

TEST(ReportResultFile, RefusesWhatIsNoResultFile) {
  const std::string header = report_files::Header(2, "不一致");
  const std::string texts[] = {
      "",
      "hello\nworld\n",
      header,                                                         // no column heads
      header + " \n識別\tx\t \n",                                     // no legend
      report_files::Header(2, "maybe") + report_files::Heads(false),  // unknown verdict
      header + report_files::Heads(false) + "10\n",                   // body without its empty line
  };
  for (const std::string& text : texts) {
    Result_file file;
    file.text = text;
    std::string error;
    // A refusal must also leave a message, since callers show it.
    EXPECT_FALSE(Parse_result_file(file, error)) << text;
    EXPECT_FALSE(error.empty());
  }
}

TEST(ReportPassList, NamesAndTheirNumbers) {
  // Every name is ended by a comma, so the last comma must not add an empty name.
  EXPECT_EQ(Parse_pass_list("result0.dat,result1.dat,result7-1.dat,"),
            (std::vector<std::string>{"result0.dat", "result1.dat", "result7-1.dat"}));
  std::string base;
  // The base is what remains before "0.dat". It may itself end in a digit: "R10.dat" is the
  // summary of base "R1", not file 10 of base "R".
  ASSERT_TRUE(Base_of_summary_name("R10.dat", base));
  EXPECT_EQ(base, "R1");
  EXPECT_FALSE(Base_of_summary_name("R1.dat", base));
  struct Case {
    const char* name;
    bool ok;
    int number, range;
  };
  // Only the digits after the base "R1" form the number, so "R12.dat" is number 2 and "R17-2.dat"
  // is number 7, range 2. A range of 0 means that the name has no range part. "R1.dat" has no
  // digits left after the base and is refused.
  const Case cases[] = {{"R12.dat", true, 2, 0},  {"R17-2.dat", true, 7, 2},
                        {"R1.dat", false, 0, 0},  {"R1x.dat", false, 0, 0},
                        {"X2.dat", false, 0, 0},  {"R17-.dat", false, 0, 0},
                        {"R102.txt", false, 0, 0}};
  for (const Case& c : cases) {
    int number = 0;
    int range = 0;
    EXPECT_EQ(Parse_result_name(c.name, "R1", number, range), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(number, c.number);
      EXPECT_EQ(range, c.range);
    }
  }
}

// An entry is the header of a result file, closed by a rule of equals signs and a line holding one
// space.
std::string Summary_entry(int number, const std::string& verdict) {
  const std::string header = report_files::Header(number, verdict);
  return header + std::string(90, '=') + "\n \n";
}

TEST(ReportSummaryFile, ReadsEveryEntry) {
  const std::string text =
      "実行環境 出力FILE  R 比較対象指定FILE  list.txt\n"
      "       compare cnt :  2  match cnt   :  1  unmatch cnt   :  0  error cnt   :  0  不明 cnt   "
      ":  1\n \n LIST :  Compare List\n" +
      Summary_entry(1, " 全部一致 ") + Summary_entry(2, "*****");
  Summary_file summary;
  std::string error;
  ASSERT_TRUE(Parse_summary_file(text, summary, error)) << error;
  ASSERT_EQ(summary.entries.size(), 2u);
  EXPECT_EQ(summary.entries[0].verdict, Verdict::all_match);
  EXPECT_EQ(summary.entries[1].number, 2);
  EXPECT_EQ(summary.entries[1].verdict, Verdict::ranges);
  EXPECT_EQ(summary.entries[1].old_name, "old.txt");
  EXPECT_FALSE(Parse_summary_file("not a summary\n", summary, error));
}

TEST(ReportRun, ShowsWhatItCanAndNamesWhatIsMissing) {
  const std::string dir = Make_temp_dir();
  // R2-2.dat is listed but not written, and R3.dat is written but unreadable. Both must leave the
  // load successful, with one problem each in the order of this list, while the two R2 files share
  // one block.
  Write_file(dir + "/Pass.dat", "R0.dat,R1.dat,R2-1.dat,R2-2.dat,R3.dat,");
  Write_file(dir + "/R0.dat",
             "実行環境 出力FILE  R 比較対象指定FILE  list.txt\n       compare cnt :  3\n \n LIST "
             ":  Compare List\n" +
                 Summary_entry(1, "不一致") + Summary_entry(2, "*****") +
                 Summary_entry(3, "不一致"));
  Write_file(dir + "/R1.dat", report_files::Result(1, {Equal_line(1, "a")}));
  Write_file(dir + "/R2-1.dat",
             report_files::Header(2, " 全部一致 ") + report_files::Heads(false) + " \n");
  Write_file(dir + "/R3.dat", "not a result\n");
  Run_report run;
  std::string error;
  ASSERT_TRUE(Load_run(dir, run, error)) << error;
  ASSERT_EQ(run.blocks.size(), 3u);
  EXPECT_TRUE(run.blocks[0].results[0].loaded);
  ASSERT_EQ(run.blocks[1].results.size(), 2u);
  EXPECT_EQ(run.blocks[1].results[0].range, 1);
  EXPECT_TRUE(run.blocks[1].results[0].loaded);
  EXPECT_FALSE(run.blocks[1].results[1].loaded);
  // A block with several ranges takes its verdict from the ranges it has.
  EXPECT_EQ(run.blocks[1].verdict, Verdict::all_match);
  EXPECT_FALSE(run.blocks[2].results[0].loaded);
  ASSERT_EQ(run.problems.size(), 2u);
  EXPECT_NE(run.problems[0].find("R2-2.dat"), std::string::npos);
  EXPECT_NE(run.problems[1].find("R3.dat: not a result file"), std::string::npos);

  // Without Pass.dat, or with an empty one, there is nothing to load, so here Load_run itself
  // fails instead of noting a problem.
  const std::string empty = Make_temp_dir();
  EXPECT_FALSE(Load_run(empty, run, error));
  EXPECT_NE(error.find("Pass.dat"), std::string::npos);
  Write_file(empty + "/Pass.dat", "");
  EXPECT_FALSE(Load_run(empty, run, error));
}

// The names of Pass.dat are Shift-JIS, as the tool wrote them: each file is read
// under its host name in the run's folder, and on POSIX under its Shift-JIS
// bytes where only they name it.
TEST(ReportRun, JapaneseNamesAreReadUnderTheirHostNames) {
#ifndef _WIN32
  // Has to be set before Load_run and last until it returns, because the host name of a file
  // depends on the locale's encoding.
  Scoped_locale utf8("C.UTF-8");
#endif
  const std::filesystem::path dir = Make_temp_dir();
  // Plain literals here hold Shift-JIS bytes and u8 literals UTF-8. Swapping one for the other
  // changes the name on disk, and with it the lookup being tested.
  Write_file(dir / "Pass.dat", "結果0.dat,結果1.dat,");
  Write_file(dir / std::filesystem::path(u8"結果0.dat"),
             "実行環境 出力FILE  結果 比較対象指定FILE  一覧.txt\n       compare cnt :  1\n \n "
             "LIST :  Compare List\n" +
                 Summary_entry(1, "不一致"));
#ifdef _WIN32
  const std::filesystem::path result = std::filesystem::path(u8"結果1.dat");
#else
  // On POSIX the summary lies under its UTF-8 name and this file under its raw Shift-JIS bytes, so
  // one load goes through both ways of finding a file.
  const std::filesystem::path result = "結果1.dat";
#endif
  Write_file(dir / result, report_files::Result(1, {Equal_line(1, "a")}));
  Run_report run;
  std::string error;
  ASSERT_TRUE(Load_run(dir, run, error)) << error;
  // Compared with an empty list rather than by size, so that a failure prints the problems.
  EXPECT_EQ(run.problems, std::vector<std::string>{});
  ASSERT_EQ(run.blocks.size(), 1u);
  EXPECT_TRUE(run.blocks[0].in_summary);
  ASSERT_EQ(run.blocks[0].results.size(), 1u);
  EXPECT_TRUE(run.blocks[0].results[0].loaded);
}

}  // namespace
