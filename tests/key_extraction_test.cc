/*
 * Checks how Key_Data cuts a key out of one record: the whole line with runs of spaces collapsed,
 * fields by byte position, or fields by separator. Each test builds a definition from
 * tab-separated key lines, runs Set_key_from_string, mostly through Extract, and compares the key,
 * the list of start and length pairs, or the warnings left in warning_log. That log outlives a
 * test, so it is emptied around the fixture tests and again once a definition is built. The last
 * tests steer the debug trace through globals and expect a process exit for a bad function code.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/file_basis.h"
#include "common/debug_trace.h"
#include "common/key_data.h"
#include "common/warning.h"
#include "common/wk_record.h"
#include "containers/int_pair.h"
#include "containers/t_list.h"
#include "test_support.h"
#include "warning_lines.h"

namespace {

const std::string kUnit = "common1v02";
const std::string kData = "                                          データ ";
const std::string kRecord_side = "                       レコード No , Old New識別 ";
const std::string kStart = "                                        計算位置 ";
const std::string kSep_heading = " Key 種類 ,区切文字 ,Sep 位置 ,Sepからの位置,長さ";
const std::string kPos_heading = " Key                            種類 , 位置 ,長さ";

using Pairs = std::vector<std::pair<int32_t, int32_t>>;

// The start in a pair counts from 0, while the key lines count from 1: the entry 3, 4 applied to
// "abcdefg" comes back as {2, 4}.
struct Cut {
  std::string key;
  Pairs pairs;
};

// A key definition built from key lines that must be valid.
Key_Data Keys(const std::vector<std::string>& lines) {
  File_Basis console;
  Key_Data data;
  int record_no = 0;
  for (const std::string& line : lines) {
    data.Set_from_record(1, ++record_no, console, nullptr, 0, 0, 0, line);
  }
  // This check does not stop the test, so a definition in error is still returned and the
  // extraction failures that follow stem from it.
  EXPECT_EQ(data.sw_error, 2) << "the key lines of the test are in error";
  // Drops what building the definition logged. Because of this, a definition has to be built
  // before the extraction whose warnings a test wants to see.
  warning_log.Discard_lines();
  return data;
}

// An entry is a position counted from 1, a TAB and a length; length 0 leaves the field open, so it
// runs to the end of the record.
Key_Data Pos(const std::vector<std::string>& entries) {
  std::vector<std::string> lines = {"KEY_1_Kind_Sep_Pos\tPOS"};
  for (const std::string& entry : entries) lines.push_back("KEY_3_Pos_Len\t" + entry);
  return Keys(lines);
}

// Unlike Pos, this takes complete lines, because a field may be a KEY_4 line (separator number,
// length) or a KEY_5 line (separator number, position behind it, length).
Key_Data Sep(const std::string& separator, const std::vector<std::string>& entry_lines) {
  std::vector<std::string> lines = {"KEY_1_Kind_Sep_Pos\tSEP", "KEY_2_Id_Sep\t" + separator};
  lines.insert(lines.end(), entry_lines.begin(), entry_lines.end());
  return Keys(lines);
}

Cut Extract(Key_Data& data, const std::string& text, bool with_positions = true, int record_no = 1,
            const std::string& label = "Old File") {
  Wk_Record source;
  source.data_record = text;
  Wk_Record destination;
  // The old text exposes a key that was appended to or not written at all, above all where an
  // empty key is expected.
  destination.data_record = "previous key";
  T_List_Save<Int_Pair> positions;
  // The expected result is 1 even when a field is skipped or shortened, so such trouble shows only
  // in the key, the pairs and the warnings.
  EXPECT_EQ(data.Set_key_from_string(1, source, destination, with_positions ? &positions : nullptr,
                                     record_no, label),
            1);
  Cut cut{std::string(destination.data_record), {}};
  // Get_first sets the list's own cursor that Get_next moves on, and null ends the walk. Without
  // positions the list stays empty, and so does cut.pairs.
  for (Int_Pair* p = positions.Get_first(); p != nullptr; p = positions.Get_next()) {
    cut.pairs.emplace_back(p->Get_pos0(), p->Get_len());
  }
  return cut;
}

class Key_extraction : public ::testing::Test {
 protected:
  void SetUp() override { warning_log.Discard_lines(); }
  void TearDown() override { warning_log.Discard_lines(); }
};

TEST_F(Key_extraction, EmptyRecordGivesEmptyKeyForEveryKind) {
  Key_Data unmatch = Keys({"KEY_1_Kind_Sep_Pos\tUNMATCH\t2"});
  Key_Data pos = Pos({"1\t0"});
  // An empty record holds no separator 1, yet it gives neither the missing-separator warning nor
  // the " -1" mark that a non-empty record gets.
  Key_Data sep = Sep(",", {"KEY_4_SepPos_Len\t1\t0"});
  Key_Data none;
  for (Key_Data* data : {&unmatch, &pos, &sep, &none}) {
    const Cut cut = Extract(*data, "");
    EXPECT_EQ(cut.key, "");
    EXPECT_TRUE(cut.pairs.empty());
  }
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Key_extraction, UnmatchCollapsesRunsOfSpaces) {
  Key_Data data = Keys({"KEY_1_Kind_Sep_Pos\tUNMATCH\t2"});
  // Only the single-byte space is collapsed, and one space of each run remains, also at the start
  // and the end: "  A   B" becomes " A B".
  const std::pair<std::string, std::string> cases[] = {
      {"  A   B", " A B"},
      {"A", "A"},
      {" ", " "},
      {"     ", " "},
      {"A  ", "A "},
      {"  \x82\xa0   ", " \x82\xa0 "},  // a double-byte character between runs
      {"a\t\t  b\x81\x40\x81\x40", "a\t\t b\x81\x40\x81\x40"},  // TABs, full-width spaces stay
      {"\x81  x", "\x81  x"},  // the byte after a lead byte is copied with it, even a space
      {"ab \x81", "ab \x81"},  // a lone lead byte at the end
  };
  for (const auto& [text, key] : cases) {
    const Cut cut = Extract(data, text);
    EXPECT_EQ(cut.key, key) << "[" << text << "]";
    EXPECT_TRUE(cut.pairs.empty());
  }
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Key_extraction, PositionFields) {
  struct Case {
    std::vector<std::string> entries;
    std::string text;
    std::string key;
    Pairs pairs;
  };
  // Fields are joined in the order of the entries, not of the record: 4, 2 before 1, 2 turns
  // "abcdef" into "deab". For the open field 3, 0 on "abcde" the length is 5 - 2 = 3.
  const Case cases[] = {
      {{"3\t4"}, "abcdefg", "cdef", {{2, 4}}},
      {{"1\t0"}, "whole record", "whole record", {{0, 12}}},
      {{"3\t0"}, "abcde", "cde", {{2, 3}}},
      {{"1\t2", "4\t2"}, "abcdef", "abde", {{0, 2}, {3, 2}}},
      {{"4\t2", "1\t2"}, "abcdef", "deab", {{3, 2}, {0, 2}}},
      {{"6\t0"}, "abc", "", {}},  // open field beyond the end: left out silently
      {{"2\t0"}, "a", "", {}},
  };
  for (const Case& c : cases) {
    Key_Data data = Pos(c.entries);
    const Cut cut = Extract(data, c.text);
    EXPECT_EQ(cut.key, c.key) << c.text;
    EXPECT_EQ(cut.pairs, c.pairs) << c.text;
  }
  EXPECT_TRUE(Same_warnings({}));
}

// The field starts at offset 2 and asks for 4 bytes, but only 5 - 2 = 3 are left. The warning
// gives the length used (3), the zero-based start (2) and the length asked for (4).
TEST_F(Key_extraction, FieldPassingTheEndIsShortened) {
  Key_Data data = Pos({"3\t4"});
  const Cut cut = Extract(data, "abcde", true, 7, "New File");
  EXPECT_EQ(cut.key, "cde");
  EXPECT_EQ(cut.pairs, (Pairs{{2, 3}}));
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " Key 位置 + 長さ > データ長さエラー みなした長さ ", "3"),
      Warn(kUnit, kStart, "2"),
      Warn(kUnit, "                                 　         長さ ", "4"),
      Warn(kUnit, kData, "abcde"),
      Warn(kUnit, kRecord_side, "7", "New File"),
      Warn(kUnit, kPos_heading, "POS : 3 : 4"),
      "",
  }));
}

// Offset 2 equals the size of "ab", so no byte is left to take. A field of fixed length is
// reported here, whereas an open one in the same place is dropped silently.
TEST_F(Key_extraction, FieldStartingBeyondTheEndIsLeftOut) {
  Key_Data data = Pos({"3\t4"});
  const Cut cut = Extract(data, "ab", true, 2);
  EXPECT_EQ(cut.key, "");
  EXPECT_TRUE(cut.pairs.empty());
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " Key 位置エラー 指定データSkip                   "),
      Warn(kUnit, kStart, "2"),
      Warn(kUnit, kData, "ab"),
      Warn(kUnit, kRecord_side, "2", "Old File"),
      Warn(kUnit, kPos_heading, "POS : 3 : 4"),
      "",
  }));
}

// Adding start and length in 32 bits would overflow for such values. The first field is skipped
// with its start shown as 2147483646, and the second is still taken, shortened from 2147483647 to
// 3.
TEST_F(Key_extraction, HugePositionsAndLengthsAreWarningsNotReads) {
  Key_Data data = Pos({"2147483647\t5", "1\t2147483647"});
  const Cut cut = Extract(data, "abc");
  EXPECT_EQ(cut.key, "abc");
  EXPECT_EQ(cut.pairs, (Pairs{{0, 3}}));
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " Key 位置エラー 指定データSkip                   "),
      Warn(kUnit, kStart, "2147483646"),
      Warn(kUnit, kData, "abc"),
      Warn(kUnit, kRecord_side, "1", "Old File"),
      Warn(kUnit, kPos_heading, "POS : 2147483647 : 5"),
      "",
      Warn(kUnit, " Key 位置 + 長さ > データ長さエラー みなした長さ ", "3"),
      Warn(kUnit, kStart, "0"),
      Warn(kUnit, "                                 　         長さ ", "2147483647"),
      Warn(kUnit, kData, "abc"),
      Warn(kUnit, kRecord_side, "1", "Old File"),
      Warn(kUnit, kPos_heading, "POS : 1 : 2147483647"),
      "",
  }));

  // Behind a separator the start passes the 32-bit range.
  warning_log.Discard_lines();
  // The comma sits at offset 1, so the field starts at 1 + 2147483647 = 2147483648, one more than
  // int32_t holds. The warning must show that sum, not a wrapped negative number.
  Key_Data sep = Sep(",", {"KEY_5_SepPos_Pos_Len\t1\t2147483647\t1"});
  EXPECT_EQ(Extract(sep, "a,b").key, "");
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " Key 位置エラー 指定データSkip                   "),
      Warn(kUnit, kStart, "2147483648"),
      Warn(kUnit, kData, "a,b"),
      Warn(kUnit, kRecord_side, "1", "Old File"),
      Warn(kUnit, kSep_heading, "SEP : , : 1 : 2147483647 : 1"),
      "",
  }));
}

TEST_F(Key_extraction, SeparatorFields) {
  struct Case {
    std::string separator;
    std::vector<std::string> entries;
    std::string text;
    std::string key;
    Pairs pairs;
  };
  // A start is the separator's offset plus the position behind it, and separator 0 counts as
  // offset -1. An open length is the next separator, or the record's end, minus the start: in
  // "A,BC,D" the commas are at 1 and 4, giving start 2 and length 2. In "a,b,c" position 3 behind
  // the first comma gives start 4 and length 3 - 4 = -1, which is what the key then shows.
  const Case cases[] = {
      // The field starts at the second byte behind the second comma.
      {",", {"KEY_5_SepPos_Pos_Len\t2\t2\t3"}, "a,bb,cccc", "ccc", {{6, 3}}},
      // An open field runs to the next separator; its length follows the key.
      {",", {"KEY_4_SepPos_Len\t1\t0"}, "A,BC,D", "BC 2", {{2, 2}}},
      {",", {"KEY_4_SepPos_Len\t2\t0"}, "A,BC,D", "D 1", {{5, 1}}},
      {",", {"KEY_5_SepPos_Pos_Len\t0\t1\t0"}, "A,BC,D", "A 1", {{0, 1}}},
      {"TAB", {"KEY_4_SepPos_Len\t1\t0"}, "x\tyz", "yz 2", {{2, 2}}},
      // Two fields stand side by side; only open fields add their length.
      {";",
       {"KEY_4_SepPos_Len\t1\t2", "KEY_4_SepPos_Len\t3\t0"},
       "p;qq;r;sss",
       "qqsss 3",
       {{2, 2}, {7, 3}}},
      // The trail byte 0x5C of a double-byte character is no separator.
      {"\\", {"KEY_4_SepPos_Len\t1\t0"}, "a\x83\x5c\\bc", "bc 2", {{4, 2}}},
      // An open field starting behind the next separator is left out silently.
      {",", {"KEY_5_SepPos_Pos_Len\t1\t3\t0"}, "a,b,c", " -1", {}},
      {",", {"KEY_4_SepPos_Len\t1\t0"}, "a,", " 0", {}},
  };
  for (const Case& c : cases) {
    Key_Data data = Sep(c.separator, c.entries);
    const Cut cut = Extract(data, c.text);
    EXPECT_EQ(cut.key, c.key) << c.text;
    EXPECT_EQ(cut.pairs, c.pairs) << c.text;
  }
  EXPECT_TRUE(Same_warnings({}));
}

// With a null position list the same definition gives "BC" instead of "BC 2", so the caller's
// choice changes the key text itself.
TEST_F(Key_extraction, LengthsFollowTheKeyOnlyWithAPositionList) {
  Key_Data data = Sep(",", {"KEY_4_SepPos_Len\t1\t0"});
  EXPECT_EQ(Extract(data, "A,BC,D", false).key, "BC");
}

// "a,b,c" has two commas, so the entry for separator 3 is reported and skipped while the next one
// still yields "b". A KEY_4 line has no position column, and the warning shows it as 1.
TEST_F(Key_extraction, MissingSeparator) {
  Key_Data data = Sep(",", {"KEY_4_SepPos_Len\t3\t2", "KEY_4_SepPos_Len\t1\t1"});
  const Cut cut = Extract(data, "a,b,c", true, 12, "New File");
  EXPECT_EQ(cut.key, "b");
  EXPECT_EQ(cut.pairs, (Pairs{{2, 1}}));
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " 存在しないセパレータ位置番号指定　エラー　      "),
      Warn(kUnit, kData, "a,b,c"),
      Warn(kUnit, kRecord_side, "12", "New File"),
      Warn(kUnit, kSep_heading, "SEP : , : 3 : 1 : 2"),
      "",
  }));
}

// An open field puts its length into the key even when its separator is missing, here as -1. The
// warning prints the word TAB, not the tab byte.
TEST_F(Key_extraction, MissingSeparatorOfAnOpenFieldLeavesItsMark) {
  Key_Data data = Sep("TAB", {"KEY_4_SepPos_Len\t3\t0"});
  EXPECT_EQ(Extract(data, "a\tb").key, " -1");
  EXPECT_TRUE(Same_warnings({
      Warn(kUnit, " 存在しないセパレータ位置番号指定　エラー　      "),
      Warn(kUnit, kData, "a\tb"),
      Warn(kUnit, kRecord_side, "1", "Old File"),
      Warn(kUnit, kSep_heading, "SEP : TAB : 3 : 1 : 0"),
      "",
  }));
}

TEST_F(Key_extraction, TheKeyRecordMayBeItsOwnSource) {
  Key_Data data = Pos({"2\t2"});
  Wk_Record record;
  record.data_record = "abcd";
  // Source and destination are one object, so the bytes of the field must be read before the
  // record is overwritten.
  data.Set_key_from_string(1, record, record, nullptr, 1, "Old File");
  EXPECT_EQ(record.data_record, "bc");
}

TEST_F(Key_extraction, HostileRecordsNeverReadOutside) {
  Key_Data pos = Pos({"1\t3", "5\t0", "2147483647\t2147483647"});
  Key_Data sep = Sep("\x81", {"KEY_4_SepPos_Len\t1\t0", "KEY_5_SepPos_Pos_Len\t2147483647\t1\t1"});
  Key_Data sep2 = Sep(",", {"KEY_4_SepPos_Len\t2\t4", "KEY_5_SepPos_Pos_Len\t1\t3\t0"});
  Key_Data unmatch = Keys({"KEY_1_Kind_Sep_Pos\tUNMATCH\t1"});
  // A fixed seed makes each run produce the same records, so a failure can be repeated.
  unsigned seed = 99;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // The unsigned arithmetic wraps by definition, and the shift leaves a non-negative value, so
    // the length falls between 0 and 11.
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 12;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      const char bytes[] = {',', ' ', 'a', '\x81', '\x40', '\xfc', '\0', '\t'};
      text.push_back(bytes[(seed >> 16) % sizeof bytes]);
    }
    for (Key_Data* data : {&pos, &sep, &sep2, &unmatch}) {
      const Cut cut = Extract(*data, text);
      for (const auto& [start, len] : cut.pairs) {
        EXPECT_GE(start, 0);
        // An empty field must not be listed at all, so a pair of length 0 counts as a failure.
        EXPECT_GT(len, 0);
        EXPECT_LE(start + len, static_cast<int32_t>(text.size()));
      }
    }
    warning_log.Discard_lines();
  }
}

// Sends the debug trace to a file of its own. p_file_debug points at a member of the fixture, so
// TearDown has to clear it before the fixture is destroyed.
class Key_extraction_trace : public Key_extraction {
 protected:
  void SetUp() override {
    Key_extraction::SetUp();
    path = Make_temp_dir() + "/Debug.dat";
    file.Open(File_Basis::kOut_text, path, "test", __LINE__, 0);
    p_file_debug = &file;
  }
  void TearDown() override {
    p_file_debug = nullptr;
    debug_info_op = ' ';
    debug_info_level = -1;
    Key_extraction::TearDown();
  }
  // Closing first brings buffered text to disk before it is read back, so this has to follow the
  // last traced call of a test.
  std::string Trace_text() {
    file.Close();
    return Read_text_file(path);
  }

  std::string path;
  File_Basis file;
};

// The list begins with -1, the virtual separator in front of the record, followed by the comma
// offsets 1 and 4 of "A,BC,D".
TEST_F(Key_extraction_trace, PointEightListsTheSeparators) {
  debug_info_op = '=';
  debug_info_level = 8;
  Key_Data data = Sep(",", {"KEY_4_SepPos_Len\t1\t0"});
  EXPECT_EQ(Extract(data, "A,BC,D").key, "BC 2");
  const std::string trace = Trace_text();
  EXPECT_TRUE(Matches_with_line("common1v02\t@LINE@\n"
                                " LIST : \tlk_p3_pos0_separate_list\n"
                                "-1\n1\n4\n")
                  .Matches(trace))
      << trace;
}

TEST_F(Key_extraction_trace, OnlySeparatorKeysAreTraced) {
  debug_info_op = '=';
  debug_info_level = 8;
  Key_Data data = Pos({"1\t1"});
  Extract(data, "A,BC,D");
  EXPECT_EQ(Trace_text(), "");
}

// With '=' the level has to match the point exactly, so level 7 leaves point 8 silent.
TEST_F(Key_extraction_trace, InactivePointWritesNothing) {
  debug_info_op = '=';
  debug_info_level = 7;
  Key_Data data = Sep(",", {"KEY_4_SepPos_Len\t1\t0"});
  Extract(data, "A,BC,D");
  EXPECT_EQ(Trace_text(), "");
}

// Function code 0 ends the process with code 2. EXPECT_EXIT runs the block in a child process, so
// closing standard input there does not touch the other tests.
TEST(Key_extraction_fatal, UnknownFunctionCode) {
  EXPECT_EXIT(
      {
        Stdin_closed();
        Key_Data data;
        Wk_Record source;
        Wk_Record destination;
        data.Set_key_from_string(0, source, destination, nullptr, 1, "Old File");
      },
      ::testing::ExitedWithCode(2),
      Matches_with_line("common1v02 : @LINE@ Key_Data::Set_key_from_string para no 1 エラー  0\n" +
                        kPause_prompt));
}

}  // namespace
