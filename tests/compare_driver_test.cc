// The comparison driver: one block from its files to its result files, pass
// file entries and result codes.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/diagnostics.h"
#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/warning.h"
#include "compare/compare_sub.h"
#include "tests/test_support.h"

namespace {

const std::string kLegend =
    "<< 識別 0 : unmatch , 10 : match ,11 : key match , 12 : simple macth 20 : unmatch>>";
const std::vector<std::string> kAll_match_box = {
    " ",
    "   ",
    " ********************************************************** ",
    " *                                                        * ",
    " *    全件　MATCH                                         * ",
    " *                                                        * ",
    " ********************************************************** ",
};

std::vector<std::string> Split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t end = text.find('\n', pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos));
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 1;
  }
  return lines;
}

// The lines of a result file after the legend that closes its header.
std::vector<std::string> Body_lines(const std::string& path) {
  const std::vector<std::string> lines = Split_lines(Read_text_file(path));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i] == kLegend) return {lines.begin() + static_cast<long>(i) + 1, lines.end()};
  }
  ADD_FAILURE() << path << " has no legend line";
  return {};
}

// The first column (the record code) and the number and data columns of a
// record line: code, new number, new data, old number, old data.
std::string Line_digest(const std::string& line) {
  std::vector<std::string> columns;
  std::size_t pos = 0;
  for (std::size_t tab; (tab = line.find('\t', pos)) != std::string::npos; pos = tab + 1) {
    columns.push_back(line.substr(pos, tab - pos));
  }
  if (columns.size() != 17) return "not a record line: " + line;
  return columns[0] + "|" + columns[3] + "|" + columns[4] + "|" + columns[5] + "|" + columns[6];
}

std::vector<std::string> Body_digest(const std::string& path) {
  std::vector<std::string> body = Body_lines(path);
  std::vector<std::string> digest;
  for (std::size_t i = 1; i < body.size(); ++i) digest.push_back(Line_digest(body[i]));
  return digest;
}

class Driver_test : public ::testing::Test {
 protected:
  void SetUp() override {
    pass.Open(File_Basis::kOut_text, dir + "/Pass.dat", "test", 1, 0);
    pass.Set_Separate(1, ',');
    debug.Open(File_Basis::kOut_text, dir + "/Debug.dat", "test", 1, 0);
    p_file_pass = &pass;
    p_file_debug = &debug;
    debug_info_op = ' ';
    debug_info_level = -1;
    warning_log.Discard_lines();
  }
  void TearDown() override {
    p_file_pass = nullptr;
    p_file_debug = nullptr;
    debug_info_op = ' ';
    debug_info_level = -1;
    warning_log.Discard_lines();
  }

  // A text block comparing two files of the given bytes with `kind`.
  void Files(const std::string& old_bytes, const std::string& new_bytes, int kind) {
    Write_file(dir + "/old.txt", old_bytes);
    Write_file(dir + "/new.txt", new_bytes);
    block.name_file_old = dir + "/old.txt";
    block.name_file_new = dir + "/new.txt";
    block.sw_kind_compare_file = kind;
    block.sw_kind_compare_record = kind == 2 ? 2 : 0;
    block.sw_byte_multi = 1;
  }
  void Binary(int size_record) {
    block.sw_binary_file = 1;
    block.limit_size_record = size_record;
    block.sw_byte_multi = 0;
  }
  void Key_lines(const std::vector<std::string>& lines) {
    File_Basis console;
    int number = 0;
    for (const std::string& line : lines) {
      block.key_data.Set_from_record(1, ++number, console, nullptr, 0, 0, 0, line);
    }
  }
  void Range(int pos_old, int len_old, int pos_new, int len_new) {
    block.list_range.Add(new Range_Old_New_Compare(pos_old, len_old, pos_new, len_new));
  }
  int Run() { return block.Compare(base, counter); }
  std::string Pass_text() {
    pass.Close();
    return Read_text_file(dir + "/Pass.dat");
  }
  std::string Debug_text() {
    debug.Close();
    return Read_text_file(dir + "/Debug.dat");
  }
  void Expect_working_members_cleared() {
    EXPECT_EQ(block.p_Wk_Record_tbl_old_x, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_new_y, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_key_old_x, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_key_new_y, nullptr);
    EXPECT_EQ(block.p_Int_Pair_list_key_old_x, nullptr);
    EXPECT_EQ(block.p_Int_Pair_list_key_new_y, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_old_x_virtual, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_new_y_virtual, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_old_x_key_virtual, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_new_y_key_virtual, nullptr);
    EXPECT_EQ(block.p_Int_Pair_list_unmatch_old_x, nullptr);
    EXPECT_EQ(block.p_Int_Pair_list_unmatch_new_y, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_compare_old_x, nullptr);
    EXPECT_EQ(block.p_Wk_Record_tbl_compare_new_y, nullptr);
  }

  std::string dir = Make_temp_dir();
  std::string base = dir + "/R";
  File_Basis pass;
  File_Basis debug;
  Compare_Sub block;
  int counter = 0;
};

TEST_F(Driver_test, IdenticalFilesMatchInFull) {
  Files("a\nb\nc\n", "a\nb\nc\n", 2);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(counter, 1);
  EXPECT_EQ(block.cnt_file_old, 4);
  EXPECT_EQ(block.cnt_file_new, 4);
  EXPECT_EQ(block.cnt_match_all, 4);
  EXPECT_EQ(block.cnt_match_key, 0);
  EXPECT_EQ(block.result_text, " 全部一致 ");
  EXPECT_NE(block.time_start, 0);
  EXPECT_GE(block.time_end, block.time_start);
  EXPECT_EQ(Body_lines(base + "1.dat"), kAll_match_box);
  EXPECT_EQ(Pass_text(), base + "1.dat,");
  Expect_working_members_cleared();
  EXPECT_EQ(Debug_text(), "");
}

// Identical files are counted, not made into records: a large pair read side
// by side, a small one by reading the new file against the old. Trace point 1
// needs the records, so with it on they are loaded. Either way the console
// (the open and close traces with their counts), the result file and the
// codes are the same: every kind of line end, a last line without one, the
// longest line allowed, an empty file, binary records, a large pair.
TEST_F(Driver_test, IdenticalFilesGiveTheSameOutputsWhetherTheirRecordsAreKeptOrNot) {
  std::string crlf;
  for (int i = 0; i < 500; ++i) crlf += "line " + std::to_string(i) + "\r\n";
  std::string large;
  for (int i = 0; large.size() < (std::size_t{3} << 19); ++i) large += std::to_string(i) + "\n";
  struct Case {
    std::string text;
    int size_record;  // 0 for text
    int records;
  };
  const Case cases[] = {
      {crlf, 0, 501},
      {"a\nb\n", 0, 3},
      {"a\rb\r\rc", 0, 4},
      {"a\r\n\rb", 0, 3},
      {"", 0, 1},
      {"a\n" + std::string(29899, 'x') + "\r\n", 0, 3},
      {std::string("\0\1\2\3\n\r\6", 7), 3, 3},
      {"abcdef", 3, 2},
      {large, 0, static_cast<int>(std::count(large.begin(), large.end(), '\n')) + 1},
  };
  const std::string result = base + "1.dat";
  auto run = [&](char op, int level, std::string& result_text) {
    debug_info_op = op;
    debug_info_level = level;
    counter = 0;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Run(), 2);
    const std::string console = ::testing::internal::GetCapturedStdout();
    // The date line and the processing time are the only lines that may differ.
    std::vector<std::string> lines = Split_lines(Read_text_file(result));
    lines.erase(lines.begin() + 2);
    result_text.clear();
    for (const std::string& line : lines) {
      if (line.find("処理時間") == std::string::npos) result_text += line + "\n";
    }
    return console;
  };
  for (const Case& c : cases) {
    Files(c.text, c.text, 2);
    block.sw_binary_file = 0;
    if (c.size_record > 0) Binary(c.size_record);
    std::string quiet_result;
    std::string traced_result;
    const std::string quiet_console = run(' ', -1, quiet_result);
    const std::string traced_console = run('=', 1, traced_result);
    EXPECT_EQ(quiet_console, traced_console) << c.text.size();
    EXPECT_EQ(quiet_result, traced_result) << c.text.size();
    EXPECT_EQ(block.cnt_file_old, c.records);
    EXPECT_EQ(block.cnt_match_all, c.records);
    // The count pass of a text file traces an open and a close without a
    // record; then each file is read for its records.
    for (const std::string name : {"/old.txt", "/new.txt"}) {
      const std::string close = " File Close :                 " + dir + name + " cnt_in : ";
      EXPECT_NE(quiet_console.find(close + std::to_string(c.records) + "\n"), std::string::npos)
          << quiet_console;
      EXPECT_EQ(quiet_console.find(close + "0\n") != std::string::npos, c.size_record == 0)
          << quiet_console;
    }
  }
  EXPECT_NE(Debug_text().find(" ARRAY : \t p_Wk_Record_tbl_old_x\n"), std::string::npos);
}

// Files of one size that differ only in their last byte are read side by
// side to the end and then compared record by record.
TEST_F(Driver_test, FilesThatDifferOnlyInTheirLastByteAreComparedRecordByRecord) {
  std::string text;
  for (int i = 0; i < 150000; ++i) text += "line " + std::to_string(i) + "\n";
  text += "end";
  std::string other = text;
  other.back() = 'D';
  Files(text, other, 2);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 4);
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(block.cnt_file_old, 150001);
  EXPECT_EQ(block.cnt_match_all, 150000);
  EXPECT_EQ(block.cnt_unmatch_old, 1);
  EXPECT_EQ(block.cnt_unmatch_new, 1);
  const std::vector<std::string> body = Body_digest(base + "1.dat");
  ASSERT_EQ(body.size(), 150002u);
  EXPECT_EQ(body[149999], "10|150000|line 149999|150000|line 149999");
  EXPECT_EQ(std::vector<std::string>(body.end() - 2, body.end()),
            (std::vector<std::string>{"20|||150001|end", "0|150001|enD||"}));
}

// The new file is compared with the old one while it is read; files of one
// size that differ only far into the file, or one that is the other cut
// short, are still compared record by record.
TEST_F(Driver_test, FilesThatDifferFarIntoTheFileAreComparedRecordByRecord) {
  std::string text;
  for (int i = 0; i < 150000; ++i) text += "line " + std::to_string(i) + "\n";
  std::string late_change = text;
  late_change[late_change.size() - 3] = 'X';  // in the last line
  struct Case {
    std::string other;
    std::size_t body_lines;
  };
  // A changed line is one old-only and one new-only line; the short file
  // lacks the empty record after the last line end.
  for (const Case& c : {Case{late_change, 150002}, Case{text.substr(0, text.size() - 1), 150001}}) {
    Files(text, c.other, 2);
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Run(), 4);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(block.cnt_file_old, 150001);
    EXPECT_EQ(block.cnt_match_all, 150000);
    const std::vector<std::string> body = Body_digest(base + std::to_string(counter) + ".dat");
    ASSERT_EQ(body.size(), c.body_lines);
    EXPECT_EQ(body[149998], "10|149999|line 149998|149999|line 149998");
  }
}

TEST_F(Driver_test, FilesThatDifferOnlyInTheirLineEndsMatchInFull) {
  Files("a\r\nb\r\n", "a\nb\rb\n", 2);
  EXPECT_EQ(Run(), 4);  // b twice against b once
  Files("a\r\nb\r\n", "a\nb\n", 2);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(block.cnt_file_old, 3);
  EXPECT_EQ(block.cnt_match_all, 3);
  EXPECT_EQ(Pass_text(), base + "1.dat," + base + "2.dat,");
}

TEST_F(Driver_test, SedComparisonReportsEveryRecordInFileOrder) {
  Files("P\nQ\nR", "P\nR\nS", 2);
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(block.result_text, "不一致");
  EXPECT_EQ(Body_digest(base + "1.dat"),
            (std::vector<std::string>{"10|1|P|1|P", "20|||2|Q", "10|2|R|3|R", "0|3|S||"}));
  EXPECT_EQ(block.cnt_match_all, 2);
  EXPECT_EQ(block.cnt_unmatch_old, 1);
  EXPECT_EQ(block.cnt_unmatch_new, 1);
  Expect_working_members_cleared();
}

// The body file an earlier run left is replaced by a new file, not emptied in
// place: a second name of the old file keeps its bytes.
TEST_F(Driver_test, TheBodyFileIsMadeAnewForEveryRange) {
  Write_file(dir + "/kept.txt", "earlier body");
  std::filesystem::create_hard_link(dir + "/kept.txt", base + "tempfile.dat");
  Files("P\nQ", "P\nR", 2);
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(Read_file(dir + "/kept.txt"), "earlier body");
  const std::string body = Read_file(base + "tempfile.dat");
  EXPECT_NE(body.find("10\t\t\t1\tP\t1\tP\t"), std::string::npos) << body;
  const std::string result = Read_file(base + "1.dat");
  EXPECT_NE(result.find(body), std::string::npos);
  // Header and body lines alike end once, the platform's way.
  EXPECT_TRUE(Ends_each_line_once(result)) << result;
}

TEST_F(Driver_test, PositionalComparisonPairsRecordsByPosition) {
  Files("A\nB\nC", "A\nX\nC", 1);
  EXPECT_EQ(Run(), 1);  // B sorts before X
  EXPECT_EQ(Body_digest(base + "1.dat"),
            (std::vector<std::string>{"10|1|A|1|A", "12|2|X|2|B", "10|3|C|3|C"}));
  EXPECT_EQ(block.cnt_match_all, 2);
  EXPECT_EQ(block.cnt_match_key, 1);

  Files("A\nB\nC", "A\nB", 1);
  EXPECT_EQ(Run(), 3);  // the old file is longer
  EXPECT_EQ(Body_digest(base + "2.dat"),
            (std::vector<std::string>{"10|1|A|1|A", "10|2|B|2|B", "20|||3|C"}));
}

TEST_F(Driver_test, ABlockInErrorGetsAHeaderOnlyResultAndReadsNoFile) {
  Files("a", "a", 2);
  block.name_file_old = dir + "/missing.txt";
  block.sw_error = 1;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 5);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(console.find("missing.txt"), std::string::npos) << console;
  const std::string result = Read_text_file(base + "1.dat");
  EXPECT_NE(result.find(" パラメータ　エラー "), std::string::npos);
  EXPECT_TRUE(result.ends_with(kLegend + "\n")) << result;
  EXPECT_EQ(block.cnt_file_old, 0);
  EXPECT_EQ(block.time_start, 0);
  EXPECT_EQ(block.time_end, 0);
  EXPECT_EQ(Pass_text(), base + "1.dat,");
}

TEST_F(Driver_test, EachOfThreeRangesGetsItsOwnResultFile) {
  const std::string text = "1\n2\n3\n4\n5\n6\n7\n8\n9";
  Files(text, "1\n2\n3\n4\nX\n6\n7\n8\n9", 2);
  Range(1, 3, 1, 3);
  Range(4, 3, 4, 3);
  Range(7, 0, 7, 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Run(), 0);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(console.find(" ========= Compare 回目 : ======  1 - 3\n"), std::string::npos);
  EXPECT_EQ(Pass_text(), base + "1-1.dat," + base + "1-2.dat," + base + "1-3.dat,");
  std::vector<std::string> in_range = kAll_match_box;
  in_range[4] = " *    範囲指定内　全件MATCH                               * ";
  EXPECT_EQ(Body_lines(base + "1-1.dat"), in_range);
  EXPECT_EQ(Body_digest(base + "1-2.dat"),
            (std::vector<std::string>{"10|4|4|4|4", "20|||5|5", "0|5|X||", "10|6|6|6|6"}));
  EXPECT_EQ(Body_lines(base + "1-3.dat"), in_range);
  // The counters are those of the last range.
  EXPECT_EQ(block.cnt_match_all, 3);
  EXPECT_EQ(block.cnt_unmatch_old, 0);
  Expect_working_members_cleared();
}

TEST_F(Driver_test, ASingleRangeKeepsThePlainResultName) {
  Files("1\n2\n3\n4", "0\n1\n2\n3\n4", 2);
  Range(2, 2, 3, 2);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(block.cnt_match_all, 2);
  EXPECT_EQ(Pass_text(), base + "1.dat,");
}

TEST_F(Driver_test, ARangeBeyondTheFilesGivesAHeaderOnlyResult) {
  Files("1\n2", "1\n2", 2);
  Range(5, 1, 1, 1);
  EXPECT_EQ(Run(), 5);
  EXPECT_EQ(block.sw_error, 1);
  EXPECT_EQ(block.cnt_file_old, 2);
  const std::string result = Read_text_file(base + "1.dat");
  EXPECT_TRUE(result.ends_with(kLegend + "\n")) << result;
  const std::vector<std::string> warnings = warning_log.Line_texts();
  ASSERT_FALSE(warnings.empty());
  EXPECT_EQ(warnings.front(), " ---------------  Compare 回目 : 1");
  EXPECT_EQ(Pass_text(), base + "1.dat,");
}

TEST_F(Driver_test, AnEmptyBinaryOldFileGivesFiveAndAFullBody) {
  Files("", "abcdefgh", 2);
  Binary(4);
  EXPECT_EQ(Run(), 5);
  EXPECT_EQ(block.cnt_file_old, 0);
  EXPECT_EQ(block.cnt_file_new, 2);
  EXPECT_EQ(block.cnt_unmatch_new, 2);
  EXPECT_EQ(Body_digest(base + "1.dat"), (std::vector<std::string>{"0|1|abcd||", "0|2|efgh||"}));
}

TEST_F(Driver_test, IdenticalBinaryFilesMatchInFull) {
  Files(std::string("\0\1\2\3\n\r\6", 7), std::string("\0\1\2\3\n\r\6", 7), 2);
  Binary(3);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(block.cnt_file_old, 3);
  EXPECT_EQ(block.cnt_match_all, 3);
  Files("", "", 2);
  EXPECT_EQ(Run(), 5);  // no record on either side
}

TEST_F(Driver_test, RecordsAreAlignedByTheirKeysAndReportedWhole) {
  Files("1a\n2b", "1a\n2c\n3d", 2);
  Key_lines({"KEY_1_Kind_Sep_Pos\tPOS", "KEY_3_Pos_Len\t1\t1"});
  EXPECT_EQ(Run(), 4);
  EXPECT_EQ(Body_digest(base + "1.dat"),
            (std::vector<std::string>{"10|1|1a|1|1a", "11|2|2c|2|2b", "0|3|3d||"}));
  EXPECT_EQ(block.cnt_match_key, 1);
  Expect_working_members_cleared();
}

TEST_F(Driver_test, KeysAndRangesTogetherUseTheKeyWindows) {
  Files("0\n1a\n2b", "1a\n2c", 2);
  Key_lines({"KEY_1_Kind_Sep_Pos\tPOS", "KEY_3_Pos_Len\t1\t1"});
  Range(2, 2, 1, 2);
  EXPECT_EQ(Run(), 2);  // every key is aligned
  EXPECT_EQ(Body_digest(base + "1.dat"),
            (std::vector<std::string>{"10|1|1a|2|1a", "11|2|2c|3|2b"}));
}

TEST_F(Driver_test, TracePointFiveListsTheIndexTableTenToALine) {
  std::string old_text;
  std::string new_text;
  for (int i = 0; i < 12; ++i) {
    old_text += std::to_string(i) + "\n";
    if (i != 1) new_text += std::to_string(i) + "\n";
  }
  Files(old_text, new_text, 2);
  debug_info_op = '=';
  debug_info_level = 5;
  EXPECT_EQ(Run(), 4);
  EXPECT_THAT(Debug_text(), Matches_with_line("compare\t@LINE@\n wkl_p_index0_old_to_new_tables \n"
                                              " \n0\t0\t-1\t1\t2\t3\t4\t5\t6\t7\t8\t"
                                              " \n10\t9\t10\t11\t  \n"));
}

TEST_F(Driver_test, AMissingFileEndsTheRunWithTheOpenFailure) {
  Files("a", "a", 2);
  block.name_file_new = dir + "/missing.txt";
  EXPECT_EXIT(
      {
        Stdin_closed();
        Run();
      },
      ::testing::ExitedWithCode(kExit_fatal), "cannot open");
}

TEST_F(Driver_test, AnOverlongLineEndsTheRunBeforeAnyResultIsWritten) {
  const std::string text = "a\n" + std::string(29900, 'x') + "\n";
  for (const std::string& other : {text, std::string("a\n")}) {  // identical, then different
    Files(text, other, 2);
    EXPECT_EXIT(
        {
          Stdin_closed();
          Run();
        },
        ::testing::ExitedWithCode(kExit_fatal), "wkl_cnt_over 100");
    EXPECT_FALSE(std::filesystem::exists(base + "1.dat"));
    EXPECT_FALSE(std::filesystem::exists(base + "tempfile.dat"));
  }
}

TEST_F(Driver_test, AResultFolderThatDoesNotExistEndsTheRunWithTheOpenFailure) {
  Files("a", "b", 2);
  base = dir + "/no/such/folder/R";
  EXPECT_EXIT(
      {
        Stdin_closed();
        Run();
      },
      ::testing::ExitedWithCode(kExit_fatal), "tempfile.dat cannot open");
  block.sw_error = 1;
  EXPECT_EXIT(
      {
        Stdin_closed();
        Run();
      },
      ::testing::ExitedWithCode(kExit_fatal), "R1.dat cannot open");
}

TEST_F(Driver_test, EmptyTextFilesHoldOneEmptyRecordEach) {
  Files("", "", 2);
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(block.cnt_file_old, 1);
  EXPECT_EQ(block.cnt_match_all, 1);
  Files("", "x", 1);
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Body_digest(base + "2.dat"), (std::vector<std::string>{"12|1|x|1|"}));
}

}  // namespace
