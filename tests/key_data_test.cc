/*
 * Feeds KEY_ lines to a Key_Data one record at a time and checks what it stores, answers and warns
 * about, and what it prints. Set_from_record carries state from line to line: the kind, the
 * separator, the entries, an error switch and the last key number, which may not fall. Faulty
 * lines are reported to the shared warning_log while reading goes on, so the fixtures empty that
 * log around each test. Only an unknown function code ends the process, with exit code 2.
 */
#include "common/key_data.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/file_basis.h"
#include "common/warning.h"
#include "test_support.h"
#include "warning_lines.h"

namespace {

const std::string kUnit = "common1v02";

// One error group of a key line: the message with its value, then the line
// and its record number.
std::vector<std::string> Group(const std::string& message, const std::string& value,
                               const std::string& record, int record_no) {
  // One warning followed by the closing lines of its input record. Cases where several warnings
  // share a single close build their list by hand instead.
  return Lines({{Warn(kUnit, message, value)}, Input_close(kUnit, record, record_no)});
}

using Entry = std::array<int32_t, 3>;  // pos_sep, pos_col, len

// One table row. The vectors lines and answers run in parallel, while the other fields describe
// the state after the last line. An empty kind, separator 0 and unmatch_num -1 mean not given;
// sw_error is 2 while no error has been seen and 1 afterwards. The warnings are those of all lines
// together, in order.
struct Key_case {
  const char* name;
  std::vector<std::string> lines;  // records 1, 2, ...
  std::vector<int> answers;        // Set_from_record result per line
  std::string kind;
  char separator;
  int32_t unmatch_num;
  int32_t sw_error;
  std::vector<Entry> entries;
  std::vector<std::string> warnings;
};

// The warning log outlives a single test, so it is emptied on both sides: lines left by an earlier
// test cannot fail this one, and this one leaves none behind.
class Key_data_reading : public ::testing::Test {
 protected:
  void SetUp() override { warning_log.Discard_lines(); }
  void TearDown() override { warning_log.Discard_lines(); }

  // Function code 1 reads one line. The record number matters only for the warnings, which quote
  // it with the line.
  int Feed(Key_Data& data, const std::string& line, int record_no) {
    return data.Set_from_record(1, record_no, console, nullptr, 0, 0, 0, line);
  }

  File_Basis console;
};

// The heads end with the tab that separates the record name from its first word, so callers of L
// pass only the words. The digit after KEY_ is the number that the order check compares.
const char* const kKind1 = "KEY_1_Kind_Sep_Pos\t";
const char* const kKind2 = "KEY_2_Id_Sep\t";
const char* const kKind3 = "KEY_3_Pos_Len\t";
const char* const kKind4 = "KEY_4_SepPos_Len\t";
const char* const kKind5 = "KEY_5_SepPos_Pos_Len\t";

std::string L(const char* head, const std::string& rest) { return head + rest; }

// A faulty line still answers 1, because 1 says that the line was a key line and not that it was
// accepted; 2 means no known key line. Repeats differ by record: a second kind is refused and the
// first stays, whereas a second separator replaces the first unless it is longer than one byte. A
// mismatch with the kind also differs: KEY_2 and KEY_4 are reported but still stored, while KEY_3
// and KEY_5 are reported and leave no entry.
std::vector<Key_case> Cases() {
  // Worked rows: KEY_4 has no column word, so "0, 0" is stored as {0, 1, 0} with column 1. In
  // KEY_3 the blank inside "1 2" drops out and the column is 12. The order check comes before the
  // others: KEY_3 after KEY_5 gives only the order warning, although the kind SEP does not suit it
  // either. An unknown KEY_9 answers 2 yet still counts as the previous number, so a KEY_3 after
  // it is out of order. Equal numbers may follow each other.
  return {
      {"unmatch count", {L(kKind1, "UNMATCH\t3")}, {1}, "UNMATCH", 0, 3, 2, {}, {}},
      {"unmatch count with sign",
       {L(kKind1, "UNMATCH\t-3")},
       {1},
       "UNMATCH",
       0,
       -1,
       1,
       {},
       Group(" Key Unmatch not 数字 エラー           (指定数字) ", "-3", L(kKind1, "UNMATCH\t-3"),
             1)},
      {"unmatch count beyond 32 bits",
       {L(kKind1, "UNMATCH\t4294967296")},
       {1},
       "UNMATCH",
       0,
       -1,
       1,
       {},
       Group(" Key Unmatch not 数字 エラー           (指定数字) ", "4294967296",
             L(kKind1, "UNMATCH\t4294967296"), 1)},
      {"unmatch count missing",
       {L(kKind1, "UNMATCH")},
       {1},
       "UNMATCH",
       0,
       -1,
       1,
       {},
       Group(" Key Unmatch not 数字 エラー           (指定数字) ", "", L(kKind1, "UNMATCH"), 1)},
      {"unknown kind",
       {L(kKind1, "pos")},
       {1},
       "",
       0,
       -1,
       1,
       {},
       Group(" Key種類          　 エラー (SEP , POS, UNMATCH)  ", "pos", L(kKind1, "pos"), 1)},
      {"kind given twice keeps the first",
       {L(kKind1, "POS"), L(kKind1, "SEP")},
       {1, 1},
       "POS",
       0,
       -1,
       1,
       {},
       Group(" Key種類 重複指定 エラー                (Key種類) ", "POS", L(kKind1, "SEP"), 2)},
      {"separator TAB", {L(kKind1, "SEP"), L(kKind2, "TAB")}, {1, 1}, "SEP", '\t', -1, 2, {}, {}},
      {"separator byte", {L(kKind1, "SEP"), L(kKind2, ";")}, {1, 1}, "SEP", ';', -1, 2, {}, {}},
      {"separator of two bytes leaves it unchanged",
       {L(kKind1, "SEP"), L(kKind2, ";"), L(kKind2, "ab")},
       {1, 1, 1},
       "SEP",
       ';',
       -1,
       1,
       {},
       Lines({Group(" Id_Separate 重複指定 エラー             (Sep Id) ", ";", L(kKind2, "ab"), 3),
              Group(" Id_Separate  2バイト　以上 エラー           (Id) ", "ab", L(kKind2, "ab"),
                    3)})},
      {"separator given twice takes the second",
       {L(kKind1, "SEP"), L(kKind2, ";"), L(kKind2, ",")},
       {1, 1, 1},
       "SEP",
       ',',
       -1,
       1,
       {},
       Group(" Id_Separate 重複指定 エラー             (Sep Id) ", ";", L(kKind2, ","), 3)},
      {"separator without kind SEP is still taken",
       {L(kKind2, ";")},
       {1},
       "",
       ';',
       -1,
       1,
       {},
       Group(" Key種類がSEPでない エラー              (Key種類) ", "", L(kKind2, ";"), 1)},
      {"separator word empty",
       {L(kKind1, "SEP"), L(kKind2, " \t;")},
       {1, 1},
       "SEP",
       0,
       -1,
       1,
       {},
       Group(" Id_Separate 指定なし エラー              (SepId) ", "", L(kKind2, " \t;"), 2)},
      {"position entries",
       {L(kKind1, "POS"), L(kKind3, "3\t4"), L(kKind3, "1 2\t0")},
       {1, 1, 1},
       "POS",
       0,
       -1,
       2,
       {{0, 3, 4}, {0, 12, 0}},
       {}},
      {"position 0 leaves no entry and the length is still checked",
       {L(kKind1, "POS"), L(kKind3, "0\tx")},
       {1, 1},
       "POS",
       0,
       -1,
       1,
       {},
       Lines(
           {Group(" Key 位置指定 Pos <= 0  エラー             (位置) ", "0", L(kKind3, "0\tx"), 2),
            Group(" Key Len Not 数字 エラー                   (長さ) ", "x", L(kKind3, "0\tx"),
                  2)})},
      {"position not a number",
       {L(kKind1, "POS"), L(kKind3, "a\t1")},
       {1, 1},
       "POS",
       0,
       -1,
       1,
       {},
       Group(" Key 位置指定 Pos not 数字 エラー          (位置) ", "a", L(kKind3, "a\t1"), 2)},
      {"position entry without kind POS",
       {L(kKind1, "SEP"), L(kKind3, "1\t1")},
       {1, 1},
       "SEP",
       0,
       -1,
       1,
       {},
       Group(" Key種類がPOSでない エラー              (Key種類) ", "SEP", L(kKind3, "1\t1"), 2)},
      {"separator entry under kind POS is kept",
       {L(kKind1, "POS"), L(kKind4, "1\t3")},
       {1, 1},
       "POS",
       0,
       -1,
       1,
       {{1, 1, 3}},
       Group(" Key種類がSEPでない エラー              (Key種類) ", "POS", L(kKind4, "1\t3"), 2)},
      {"separator entries",
       {L(kKind1, "SEP"), L(kKind4, "0\t0"), L(kKind5, "2\t2\t3")},
       {1, 1, 1},
       "SEP",
       0,
       -1,
       2,
       {{0, 1, 0}, {2, 2, 3}},
       {}},
      {"separator position not a number",
       {L(kKind1, "SEP"), L(kKind4, "-1\t3")},
       {1, 1},
       "SEP",
       0,
       -1,
       1,
       {},
       Group(" Key 位置指定 SepPos Not 数字 エラー       (位置) ", "-1", L(kKind4, "-1\t3"), 2)},
      {"every word of a KEY_5 line is checked",
       {L(kKind1, "SEP"), L(kKind5, "x\tabc\t99999999999")},
       {1, 1},
       "SEP",
       0,
       -1,
       1,
       {},
       Lines({Group(" Key 位置指定 SepPos Not 数字 エラー       (位置) ", "x",
                    L(kKind5, "x\tabc\t99999999999"), 2),
              Group(" Key 位置指定 Pos Not 数字 エラー          (位置) ", "abc",
                    L(kKind5, "x\tabc\t99999999999"), 2),
              Group(" Key Len Not 数字 エラー                   (長さ) ", "99999999999",
                    L(kKind5, "x\tabc\t99999999999"), 2)})},
      {"KEY_5 without kind SEP leaves no entry",
       {L(kKind1, "POS"), L(kKind5, "1\t1\t1")},
       {1, 1},
       "POS",
       0,
       -1,
       1,
       {},
       Group(" Key種類がSEPでない エラー              (Key種類) ", "POS", L(kKind5, "1\t1\t1"), 2)},
      {"largest numbers",
       {L(kKind1, "SEP"), L(kKind5, "2147483647\t2147483647\t2147483647")},
       {1, 1},
       "SEP",
       0,
       -1,
       2,
       {{2147483647, 2147483647, 2147483647}},
       {}},
      {"order broken",
       {L(kKind1, "SEP"), L(kKind5, "1\t1\t1"), L(kKind3, "1\t1")},
       {1, 1, 1},
       "SEP",
       0,
       -1,
       1,
       {{1, 1, 1}},
       Lines({{Warn(kUnit, " KEY_?  Record の ? 部分の数字が昇順でない エラー ", "KEY_3_Pos_Len"),
               Warn(kUnit, "                                             (Id) ", "KEY_3"),
               Warn(kUnit, "                                        (Prev Id) ", "KEY_5")},
              Input_close(kUnit, L(kKind3, "1\t1"), 3)})},
      {"same key number twice",
       {L(kKind1, "POS"), L(kKind3, "1\t1"), L(kKind3, "2\t1")},
       {1, 1, 1},
       "POS",
       0,
       -1,
       2,
       {{0, 1, 1}, {0, 2, 1}},
       {}},
      {"unknown KEY_ line updates the order",
       {L(kKind1, "POS"), "KEY_9_Other\t1", L(kKind3, "1\t1")},
       {1, 2, 1},
       "POS",
       0,
       -1,
       1,
       {},
       Lines({{Warn(kUnit, " KEY_?  Record の ? 部分の数字が昇順でない エラー ", "KEY_3_Pos_Len"),
               Warn(kUnit, "                                             (Id) ", "KEY_3"),
               Warn(kUnit, "                                        (Prev Id) ", "KEY_9")},
              Input_close(kUnit, L(kKind3, "1\t1"), 3)})},
      {"no key line",
       {"SW_OTHER\t1", "", " ", "KEY", "\x81"},
       {2, 2, 2, 2, 2},
       "",
       0,
       -1,
       2,
       {},
       {}},
  };
}

TEST_F(Key_data_reading, TableOfKeyLines) {
  for (const Key_case& c : Cases()) {
    SCOPED_TRACE(c.name);
    // SetUp runs once for the whole table, so each row has to drop the warnings of the row before
    // it.
    warning_log.Discard_lines();
    // A fresh object per row, since the kind, the error switch and the order state would otherwise
    // carry over.
    Key_Data data;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      // Records count from 1, so line i is record i + 1, the number expected in the warnings.
      EXPECT_EQ(Feed(data, c.lines[i], static_cast<int>(i) + 1), c.answers[i]) << "line " << i;
    }
    EXPECT_EQ(data.Get_kind_sep_pos(), c.kind);
    EXPECT_EQ(data.Get_id_separate(), c.separator);
    EXPECT_EQ(data.Get_unmatch_num(), c.unmatch_num);
    EXPECT_EQ(data.sw_error, c.sw_error);
    // This has to stop the test on a mismatch, because the loop below would otherwise compare
    // entries that were not stored.
    ASSERT_EQ(data.Get_cnt_pos_len(), static_cast<int32_t>(c.entries.size()));
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
      const int k = static_cast<int>(i);
      // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
      EXPECT_EQ((Entry{data.Get_pos_sep(k), data.Get_pos_col(k), data.Get_len(k)}), c.entries[i])
          << "entry " << i;
    }
    EXPECT_TRUE(Same_warnings(c.warnings));
  }
}

TEST_F(Key_data_reading, StartsEmpty) {
  Key_Data data;
  EXPECT_EQ(data.Get_kind_sep_pos(), "");
  EXPECT_EQ(data.Get_id_separate(), 0);
  EXPECT_EQ(data.Get_cnt_pos_len(), 0);
  // Not 0, since 0 is a count that a line can ask for.
  EXPECT_EQ(data.Get_unmatch_num(), -1);
  EXPECT_EQ(data.sw_error, 2);
  EXPECT_EQ(data.node_mark, 0);
}

// Accessors take any index and answer -9 outside the stored entries. That cannot be mistaken for
// data, because a minus sign is refused in the numbers of an entry.
TEST_F(Key_data_reading, AccessorsGiveMinusNineOutsideTheEntries) {
  Key_Data data;
  Feed(data, L(kKind1, "POS"), 1);
  Feed(data, L(kKind3, "5\t6"), 2);
  // One entry is stored, at index 0. So 1 is the first free slot, 20 lies just past the table's
  // last index 19, and the others are farther out on both sides.
  for (int i : {-1, 1, 20, 21, 1000}) {
    EXPECT_EQ(data.Get_pos_sep(i), -9) << i;
    EXPECT_EQ(data.Get_pos_col(i), -9) << i;
    EXPECT_EQ(data.Get_len(i), -9) << i;
  }
  EXPECT_EQ(data.Get_pos_col(0), 5);
}

TEST_F(Key_data_reading, TheTwentyFirstEntryIsATableOverflow) {
  Key_Data data;
  Feed(data, L(kKind1, "POS"), 1);
  for (int i = 1; i <= 21; ++i) {
    // Entry i is record i + 1 because the kind took record 1. The line that no longer fits, i =
    // 21, still answers 1.
    EXPECT_EQ(Feed(data, L(kKind3, std::to_string(i) + "\t1"), i + 1), 1);
  }
  EXPECT_EQ(data.Get_cnt_pos_len(), 20);
  // Entry 20 sits at index 19 with column 20, so the overflow has not overwritten the last slot.
  EXPECT_EQ(data.Get_pos_col(19), 20);
  EXPECT_EQ(data.Get_pos_col(20), -9);
  EXPECT_EQ(data.sw_error, 1);
  // A single level-1 line: the limit and the whole line as the second value.
  EXPECT_TRUE(Same_warnings(
      {Warn(kUnit, " key table over  エラー : limit_pos_len_table  ", "20", L(kKind3, "21\t1"))}));

  // A discarded line after the overflow changes nothing.
  Feed(data, L(kKind3, "0\t1"), 23);
  // Position 0 would leave no entry in any case; the count must also not move from the limit.
  EXPECT_EQ(data.Get_cnt_pos_len(), 20);
}

// Function code 9999 marks the end of the block. It gives the same answer 2 as a line that is no
// key line, and the empty text passed with it causes no warning.
TEST_F(Key_data_reading, EndOfBlockAnswersTwo) {
  Key_Data data;
  EXPECT_EQ(data.Set_from_record(9999, 5, console, nullptr, 0, 0, 0, ""), 2);
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Key_data_reading, CopyKeepsEverything) {
  Key_Data data;
  Feed(data, L(kKind1, "SEP"), 1);
  Feed(data, L(kKind2, ","), 2);
  Feed(data, L(kKind5, "1\t2\t3"), 3);
  // Copied only after a kind, a separator and an entry are in place, so each of them has to come
  // across.
  Key_Data copy(data);
  EXPECT_EQ(copy.Get_kind_sep_pos(), "SEP");
  EXPECT_EQ(copy.Get_id_separate(), ',');
  EXPECT_EQ((Entry{copy.Get_pos_sep(0), copy.Get_pos_col(0), copy.Get_len(0)}), (Entry{1, 2, 3}));
  // The order state travels too: a KEY_3 line is out of order in the copy.
  warning_log.Discard_lines();
  // KEY_5 was the last number read by the original, so 3 after 5 can be reported only if the copy
  // took that number over.
  Feed(copy, L(kKind3, "1\t1"), 4);
  EXPECT_TRUE(Same_warnings(
      Lines({{Warn(kUnit, " KEY_?  Record の ? 部分の数字が昇順でない エラー ", "KEY_3_Pos_Len"),
              Warn(kUnit, "                                             (Id) ", "KEY_3"),
              Warn(kUnit, "                                        (Prev Id) ", "KEY_5")},
             Input_close(kUnit, L(kKind3, "1\t1"), 4)})));
}

TEST_F(Key_data_reading, ResetForReuseRestoresTheStart) {
  Key_Data data;
  Feed(data, L(kKind1, "SEP"), 1);
  Feed(data, L(kKind5, "1\t1\t1"), 2);
  // Key number 2 after 5 is refused, which gives the reset an error switch to clear.
  Feed(data, L(kKind2, ","), 3);  // out of order: sets sw_error
  data.Reset_for_reuse();
  EXPECT_EQ(data.Get_kind_sep_pos(), "");
  EXPECT_EQ(data.Get_cnt_pos_len(), 0);
  EXPECT_EQ(data.sw_error, 2);
  // Drops the order warning provoked above, so that the final check sees only what the next line
  // causes.
  warning_log.Discard_lines();
  // Had the last key number survived the reset, this KEY_1 would be out of order; had the kind
  // survived, it would be a duplicate.
  Feed(data, L(kKind1, "POS"), 1);  // the order starts afresh
  EXPECT_TRUE(Same_warnings({}));
}

// Lines of any length and content are warnings or unknown lines, never more.
TEST_F(Key_data_reading, HostileLines) {
  // Overlong words and digit runs, lone high bytes, tabs only and a cut-off name. The zero byte is
  // added through a std::string of length 1, because inside a plain literal it would end the text.
  const std::vector<std::string> lines = {
      std::string("KEY_1_Kind_Sep_Pos\tUNMATCH\t") + std::string(5000, '9'),
      std::string("KEY_3_Pos_Len\t") + std::string(3000, 'x') + "\t" + std::string(3000, '1'),
      std::string("KEY_2_Id_Sep\t\x81"),
      std::string("KEY_2_Id_Sep\t") + std::string(4000, '\x82'),
      std::string("KEY_") + std::string(1, '\0') + "\t1",
      std::string("KEY_5_SepPos_Pos_Len\t\x81\t\x81\x40\t\xff"),
      std::string(10000, '\t'),
      std::string("\x81"),
      std::string("KEY_"),
  };
  Key_Data data;
  int record_no = 0;
  for (const std::string& line : lines) {
    // The same object takes all the lines, so errors, entries and the order state pile up as they
    // would in a long input.
    const int answer = Feed(data, line, ++record_no);
    EXPECT_TRUE(answer == 1 || answer == 2) << record_no;
  }
  // A fixed seed gives the same lines on every run, so a failing record number can be reproduced.
  // The unsigned arithmetic wraps around without undefined behaviour.
  unsigned seed = 12345;
  for (int round = 0; round < 2000; ++round) {
    // Even rounds start with KEY_0, KEY_2 or KEY_4, since an even number modulo 6 is 0, 2 or 4.
    // Odd rounds start with random bytes only.
    std::string line = round % 2 == 0 ? "KEY_" + std::to_string(round % 6) : "";
    // Uses the upper 16 bits, because the low bits of such a generator repeat after short periods.
    // The length comes out between 0 and 59.
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 60;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      // The tab is listed twice, so 2 of 12 draws split the line into words and more of the checks
      // are reached.
      const char bytes[] = {'\t', '\t', '1', '0', '9', ' ', '\x81', '\x40', 'S', '-', '\0', '\xfc'};
      line.push_back(bytes[(seed >> 16) % sizeof bytes]);
    }
    const int answer = Feed(data, line, ++record_no);
    EXPECT_TRUE(answer == 1 || answer == 2) << record_no;
  }
  // Whatever was fed, the count has to stay within the table of 20 entries.
  EXPECT_LE(data.Get_cnt_pos_len(), 20);
  EXPECT_GE(data.Get_cnt_pos_len(), 0);
}

// Prints through a real output file and reads it back, so the tests compare the complete text that
// Print1 writes. Warnings raised while feeding are not examined here.
class Key_data_print : public ::testing::Test {
 protected:
  void SetUp() override {
    warning_log.Discard_lines();
    path = Make_temp_dir() + "/print.txt";
  }
  void TearDown() override { warning_log.Discard_lines(); }

  std::string Print(Key_Data& data) {
    File_Basis file;
    file.Open(File_Basis::kOut_text, path, "test", __LINE__, 0);
    data.Print1(1, file);
    // Closed before reading, so that no text is still held back in a buffer.
    file.Close();
    return Read_text_file(path);
  }
  void Feed(Key_Data& data, const std::string& line) {
    File_Basis console;
    // Every line is given as record 1. That does no harm, as the order check goes by the digit in
    // the record name and not by the record number.
    data.Set_from_record(1, 1, console, nullptr, 0, 0, 0, line);
  }

  std::string path;
};

// Ends the Unmatch line in the same way whether or not a count was given.
const std::string kUnmatch_note =
    "Unmatch 指定数以下の時Keyマッチしたものとして処理: 連続Spaceは１個のSpaceとして処理";

// Kind, separator and count each print the same "not given" word when unset. Without entries, the
// Unmatch line directly follows the heading of the entry list.
TEST_F(Key_data_print, EmptyKeyDefinition) {
  Key_Data data;
  EXPECT_EQ(Print(data),
            "         --- Key指定              \n"
            "             kind_sep_pos       : \t未指定\n"
            "             ｾﾊﾟﾚｰﾀ文字         : \t未指定\n"
            "             Key指定情報　ｴﾗｰ   : \t無し\n"
            "             SEP位置 + 位置　+ 長さ   : \n"
            "             Unmatch 指定情報  : \t未指定\t" +
                kUnmatch_note + "\n");
}

// The TAB separator is printed as a word and not as the character. Entries are numbered from 1 in
// the output although the accessors count from 0. KEY_4 "2, 0" shows the filled-in column 1, and
// the refused line with column 0 appears only through the error mark.
TEST_F(Key_data_print, SeparatorEntriesAndError) {
  Key_Data data;
  Feed(data, L(kKind1, "SEP"));
  Feed(data, L(kKind2, "TAB"));
  Feed(data, L(kKind4, "2\t0"));
  Feed(data, L(kKind5, "0\t3\t14"));
  Feed(data, L(kKind5, "0\t0\t14"));  // refused: sets the error
  EXPECT_EQ(Print(data),
            "         --- Key指定              \n"
            "             kind_sep_pos       : \tSEP\n"
            "             ｾﾊﾟﾚｰﾀ文字         : \tTAB\n"
            "             Key指定情報　ｴﾗｰ   : \t有り\n"
            "             SEP位置 + 位置　+ 長さ   : \n"
            "                                           (\t1\t)\t pos_sep   : \t2\t pos_col    : "
            "\t1\t len       : \t0\n"
            "                                           (\t2\t)\t pos_sep   : \t0\t pos_col    : "
            "\t3\t len       : \t14\n"
            "             Unmatch 指定情報  : \t未指定\t" +
                kUnmatch_note + "\n");
}

// An unmatch count of 0 prints as 0, which keeps it apart from the unset value -1 that prints as
// not given. The kind here is UNMATCH, so the separator line also raises a warning.
TEST_F(Key_data_print, SeparatorByteAndUnmatchCount) {
  Key_Data data;
  Feed(data, L(kKind1, "UNMATCH\t0"));
  Feed(data, L(kKind2, ";"));  // not SEP: reported, taken all the same
  const std::string printed = Print(data);
  EXPECT_NE(printed.find("             ｾﾊﾟﾚｰﾀ文字         : \t;\n"), std::string::npos);
  EXPECT_NE(printed.find("             Unmatch 指定情報  : \t0\t" + kUnmatch_note + "\n"),
            std::string::npos);
}

// Feeds one line more than the table holds: the list must show number 20, stored at index 19, and
// stop there.
TEST_F(Key_data_print, TwentyEntriesAfterAnOverflow) {
  Key_Data data;
  Feed(data, L(kKind1, "POS"));
  for (int i = 1; i <= 21; ++i) Feed(data, L(kKind3, std::to_string(i) + "\t2"));
  const std::string printed = Print(data);
  EXPECT_NE(printed.find("(\t20\t)\t pos_sep   : \t0\t pos_col    : \t20\t len       : \t2\n"),
            std::string::npos);
  EXPECT_EQ(printed.find("(\t21\t)"), std::string::npos);
}

// Each block builds its Key_Data in the child process started by EXPECT_EXIT, after Stdin_closed
// and before the fatal call.
TEST(Key_data_fatal, UnknownFunctionCodes) {
  File_Basis console;
  // The line handed over is a valid one, so the function code 2 alone is the cause of the exit.
  // This message has a layout of its own, with a source line number in it, and is therefore
  // matched as a whole text.
  EXPECT_EXIT(
      {
        Stdin_closed();
        Key_Data data;
        data.Set_from_record(2, 1, console, nullptr, 0, 0, 0, "KEY_1_Kind_Sep_Pos\tPOS");
      },
      ::testing::ExitedWithCode(2),
      Matches_with_line("common1v02 : @LINE@ Key_Data::Set_from_record para no 1 エラー  2\n" +
                        kPause_prompt));
  // Print1 reports its unknown code in the common form, with the unit name, the message and the
  // code at the end.
  EXPECT_EXIT(
      {
        Stdin_closed();
        Key_Data data;
        data.Print1(3, console);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal(kUnit, "  Key_Data::Print1 function エラー   lk_1_function : 3", true));
}

}  // namespace
