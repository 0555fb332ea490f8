/*
 * Feeds compare-list text to the list reader and to the record interpreter of Compare_Sub, then
 * checks the stored blocks, the running block counter and the exact warning text. Tests of the
 * list reader write a list file, read it into the fixture's `blocks`, fetch a block by index and
 * compare all warning lines at once. Tests of copying and of unusual records call Set_from_record
 * directly on a work object. Compare_Sub's static counters and the global warning log are shared
 * by all tests, so the fixture sets them to a known state before each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/file_basis.h"
#include "common/definition_reader.h"
#include "common/warning.h"
#include "compare/compare_sub.h"
#include "compare/range_old_new_compare.h"
#include "containers/t_list.h"
#include "test_support.h"
#include "warning_lines.h"

namespace {

const std::string kUnit = "compare";
const std::string kKey_unit = "common1v02";

std::vector<std::string> Group(const std::string& message, const std::string& value1,
                               const std::string& value2, const std::string& record,
                               int record_no) {
  return Lines({{Warn(kUnit, message, value1, value2)}, Input_close(kUnit, record, record_no)});
}

// Passes kNo_value for the second value, for warnings that quote at most one.
std::vector<std::string> Group(const std::string& message, const std::string& value,
                               const std::string& record, int record_no) {
  return Group(message, value, kNo_value, record, record_no);
}

// The warning given when a block is closed without both names and a kind. It ends in an empty line
// instead of quoting a record, because the fault belongs to the whole block. The values are those
// held at that moment: a rejected name shows as empty, a rejected kind as 0.
std::vector<std::string> Missing_names(const std::string& old_name, const std::string& new_name,
                                       int kind) {
  return {Warn(kUnit, " NAME_FILE_OLD OR NAME_FILE_NEW OR  SW_KIND_COMPARE_FILE 未指定 エラー  "),
          Warn(kUnit, "                                                        (NAME_FILE_OLD) ",
               old_name),
          Warn(kUnit, "                                                        (NAME_FILE_NEW) ",
               new_name),
          Warn(kUnit, "                                                 (SW_KIND_COMPARE_FILE) ",
               std::to_string(kind)),
          ""};
}

// Expected once before the first warning of block 2 or later. Warnings of block 1 have no heading,
// and a later block without warnings has none either.
std::string Heading(int block) {
  return " ---------------  Compare 回目 : " + std::to_string(block);
}

class Block_reader : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both are static and outlive a test. Without this reset a test would go on counting from the
    // blocks of the one before, and the block numbers in the headings would be wrong.
    Compare_Sub::sw_block_open = 2;
    Compare_Sub::cnt_block = 1;
    warning_log.Discard_lines();
    dir = Make_temp_dir();
    old_name = dir + "/old.txt";
    new_name = dir + "/new.txt";
    // Both files have to exist, because a name whose file is absent is rejected and left empty.
    // Their contents do not matter to the reader.
    Write_file(old_name, "a\n");
    Write_file(new_name, "b\n");
  }
  void TearDown() override { warning_log.Discard_lines(); }

  // Reads `text` as a compare list with the list reader.
  void Read(const std::string& text) {
    Write_file(dir + "/list.txt", text);
    Read_Definition_List(blocks, 1, 1, dir + "/list.txt", 0, 0, 0, "test", __LINE__, 0);
  }
  // The three records that make a block complete.
  std::string Names_and_kind(const std::string& kind = "1") {
    // Adds exactly three records, which is how the record numbers in the expected warnings are
    // worked out. The kind is passed as text, so that a test can also give a wrong one.
    return "NAME_FILE_OLD_COMPARE\t" + old_name + "\nNAME_FILE_NEW_COMPARE\t" + new_name +
           "\nSW_KIND_COMPARE_FILE\t" + kind + "\n";
  }
  // Takes an index from 0, while headings and cnt_block count from 1. The index has to be below
  // the number of stored blocks, so tests assert that count first. Each call moves the list's own
  // cursor back to the start, so it must not be mixed with another walk over `blocks`.
  Compare_Sub& Block(int i) {
    Compare_Sub* block = blocks.Get_first();
    for (int k = 0; k < i && block != nullptr; ++k) block = blocks.Get_next();
    EXPECT_NE(block, nullptr);
    return *block;
  }

  std::string dir;
  std::string old_name;
  std::string new_name;
  T_List_Save<Compare_Sub> blocks;
};

TEST_F(Block_reader, StartValues) {
  Compare_Sub block;
  EXPECT_EQ(block.sw_error, 0);
  EXPECT_EQ(block.cnt_file_old, 0);
  EXPECT_EQ(block.limit_size_record, 0);
  EXPECT_EQ(block.sw_kind_compare_file, 0);
  EXPECT_EQ(block.sw_kind_compare_record, 0);
  EXPECT_EQ(block.char_replace, '.');
  EXPECT_EQ(block.sw_byte_multi, 0);
  // For this switch and sw_hex_print, 2 means not requested; the matching record sets 1. A test
  // for nonzero would take both states as on.
  EXPECT_EQ(block.sw_binary_file, 2);
  EXPECT_EQ(block.sw_hex_print, 2);
  EXPECT_EQ(block.time_start, 0);
  EXPECT_EQ(block.list_range.Get_cnt(), 0);
  // The key definition starts at 2 and goes to 1 on an error, unlike the block's own sw_error,
  // which starts at 0.
  EXPECT_EQ(block.key_data.sw_error, 2);
  EXPECT_EQ(block.p_Wk_Record_tbl_old_x, nullptr);
}

TEST_F(Block_reader, TextBlock) {
  Read("@ comment\n\n" + Names_and_kind() + "/* end\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  Compare_Sub& block = Block(0);
  EXPECT_EQ(block.name_file_old, old_name);
  EXPECT_EQ(block.name_file_new, new_name);
  EXPECT_EQ(block.sw_kind_compare_file, 1);
  EXPECT_EQ(block.sw_kind_compare_record, 0);
  EXPECT_EQ(block.sw_byte_multi, 1);  // a text block counts double-byte characters once
  EXPECT_EQ(block.sw_binary_file, 2);
  EXPECT_EQ(block.sw_error, 0);
  // Holds the number of the block being read, so one stored block moves it from 1 to 2.
  EXPECT_EQ(Compare_Sub::cnt_block, 2);
  EXPECT_EQ(Compare_Sub::sw_block_open, 2);
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Block_reader, LastBlockWithoutEndRecordAndRepeatedEndRecords) {
  Read(Names_and_kind() + "/*\n/*\n@\n" + Names_and_kind("3"));
  ASSERT_EQ(blocks.Get_cnt(), 2);
  EXPECT_EQ(Block(0).sw_kind_compare_file, 1);
  // Kind 3 in the list is held as 2 in the block, so warnings that quote the held value show 2 as
  // well.
  EXPECT_EQ(Block(1).sw_kind_compare_file, 2);
  EXPECT_EQ(Block(1).sw_kind_compare_record, 2);  // set by the alignment kind
  EXPECT_EQ(Compare_Sub::cnt_block, 3);
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Block_reader, WarningsOfTheNextBlockHaveItsHeading) {
  // The first block takes records 1 to 4, so the wrong kind is record 7. It is not stored, the
  // kind stays 0, and the check at the end of the block then reports the kind as missing. One
  // mistake thus gives two groups under one heading.
  Read(Names_and_kind() + "/*\n" + Names_and_kind("2") + "/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 2);
  EXPECT_EQ(Block(1).sw_error, 1);
  EXPECT_EQ(Block(1).sw_kind_compare_file, 0);
  EXPECT_TRUE(Same_warnings(Lines({{Heading(2)},
                                   Group(" SW_KIND_COMPARE_FILE : 指定エラー               ", "2",
                                         "SW_KIND_COMPARE_FILE\t2", 7),
                                   Missing_names(old_name, new_name, 0)})));
}

TEST_F(Block_reader, EmptyBlockIsNotStoredAndItsSettingsCarryOver) {
  Read("SW_HEX_PRINT\nCHAR_REPLACE\t#\nRANGE_OLD_NEW\t1\t0\t1\t0\n/*\n" + Names_and_kind() +
       "/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  EXPECT_EQ(Block(0).sw_hex_print, 1);
  EXPECT_EQ(Block(0).char_replace, '#');
  EXPECT_EQ(Block(0).list_range.Get_cnt(), 1);
  EXPECT_EQ(Compare_Sub::cnt_block, 2);
}

TEST_F(Block_reader, NameErrors) {
  const std::string missing = dir + "/none.txt";
  // Records 4 and 5 repeat names already set, 6 ends the block, 7 names an absent file and 8 has a
  // blank inside the path.
  Read(Names_and_kind() + "NAME_FILE_OLD_COMPARE\t" + new_name + "\nNAME_FILE_NEW_COMPARE\t" +
       old_name + "\n/*\nNAME_FILE_OLD_COMPARE\t" + missing + "\nNAME_FILE_NEW_COMPARE\t" + dir +
       "/ new.txt\nSW_KIND_COMPARE_FILE\t1\n");
  ASSERT_EQ(blocks.Get_cnt(), 2);
  // The first name wins; the repeated one is quoted in the warning and dropped. The block is still
  // stored, with sw_error telling that it had a fault.
  EXPECT_EQ(Block(0).name_file_old, old_name);
  EXPECT_EQ(Block(0).sw_error, 1);
  EXPECT_EQ(Block(1).name_file_old, "");
  EXPECT_EQ(Block(1).name_file_new, new_name);  // the blank inside the word is dropped
  EXPECT_TRUE(
      Same_warnings(Lines({Group(" NAME_FILE_OLD_COMPARE : 重複指定エラー           ", old_name,
                                 new_name, "NAME_FILE_OLD_COMPARE\t" + new_name, 4),
                           Group(" NAME_FILE_NEW_COMPARE : 重複指定エラー 　　      ", new_name,
                                 old_name, "NAME_FILE_NEW_COMPARE\t" + old_name, 5),
                           {Heading(2)},
                           Group(" NAME_FILE_OLD_COMPARE : 指定fileが存在しない     ", missing,
                                 "NAME_FILE_OLD_COMPARE\t" + missing, 7),
                           Missing_names("", new_name, 1)})));
}

TEST_F(Block_reader, AlignmentKinds) {
  // Record kind 3 is held as 2, which is why the warning for record 6 quotes "2" as the earlier
  // value. In the second block, 2 is no valid input at record 11, while 1 at record 12 is taken
  // without a duplicate warning.
  Read(Names_and_kind("1") +
       "SW_KIND_COMPARE_FILE\t3\nSW_KIND_COMPARE_RECORD\t3\n"
       "SW_KIND_COMPARE_RECORD\t1\n/*\n" +
       Names_and_kind("3") + "SW_KIND_COMPARE_RECORD\t2\nSW_KIND_COMPARE_RECORD\t1\n/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 2);
  EXPECT_EQ(Block(0).sw_kind_compare_file, 1);
  EXPECT_EQ(Block(0).sw_kind_compare_record, 2);
  EXPECT_EQ(Block(1).sw_kind_compare_record, 1);
  EXPECT_EQ(Block(1).sw_error, 1);
  // The last group comes from the check at the end of block 2, so it quotes no record. It shows
  // the held file kind 2, though the list says 3, and the record kind 1 that conflicts with it.
  EXPECT_TRUE(Same_warnings(Lines(
      {Group(" SW_KIND_COMPARE_FILE : 重複指定エラー          ", "1", "3",
             "SW_KIND_COMPARE_FILE\t3", 4),
       Group(" SW_KIND_COMPARE_RECORD : 重複 指定エラー         ", "2", "1",
             "SW_KIND_COMPARE_RECORD\t1", 6),
       {Heading(2)},
       Group(" SW_KIND_COMPARE_RECORD  : 指定エラー             ", "2", "SW_KIND_COMPARE_RECORD\t2",
             11),
       {Warn(kUnit, " SW_KIND_COMPARE_FILEがSED_COMPAREの時SW_KIND_COMPARE_RECORD指定不可エラー"),
        Warn(kUnit, "                                             (SW_KIND_COMPARE_FILE) ", "2"),
        Warn(kUnit, "                                           (SW_KIND_COMPARE_RECORD) ", "1"),
        ""}})));
}

TEST_F(Block_reader, BinaryBlocks) {
  // Block 4 begins at record 18, so its five SW_BINARY_FILE records are numbers 21 to 25. The
  // value 4294967306 is 2^32 + 10: cut to 32 bits it would pass as a limit of 10, so it has to be
  // rejected before any narrowing.
  Read(Names_and_kind() + "SW_BINARY_FILE\t10\n/*\n" +                    // block 1
       Names_and_kind() + "SW_BINARY_FILE\t 8\nSW_BYTE_MULTI\t3\n/*\n" +  // block 2
       Names_and_kind() + "SW_BINARY_FILE\t4\nSW_BYTE_MULTI\t1\n/*\n" +   // block 3
       Names_and_kind() +
       "SW_BINARY_FILE\t0\nSW_BINARY_FILE\tx\nSW_BINARY_FILE\t4294967306\n"
       "SW_BINARY_FILE\t7\nSW_BINARY_FILE\t9\n");  // block 4
  ASSERT_EQ(blocks.Get_cnt(), 4);
  EXPECT_EQ(Block(0).limit_size_record, 10);
  EXPECT_EQ(Block(0).sw_binary_file, 1);
  // A binary block without SW_BYTE_MULTI keeps 0; the default of 1 is given to text blocks.
  EXPECT_EQ(Block(0).sw_byte_multi, 0);
  EXPECT_EQ(Block(0).sw_error, 0);
  // The blank before the 8 is accepted.
  EXPECT_EQ(Block(1).limit_size_record, 8);
  // The value 3 is held as 2 and may stand beside a binary limit, whereas the value 1 in block 3
  // may not.
  EXPECT_EQ(Block(1).sw_byte_multi, 2);
  EXPECT_EQ(Block(1).sw_error, 0);
  EXPECT_EQ(Block(2).sw_error, 1);
  // The three rejected values set nothing, so 7 is the first limit and no duplicate. The 9 after
  // it is the duplicate, and the 7 stays.
  EXPECT_EQ(Block(3).limit_size_record, 7);
  EXPECT_EQ(Block(3).sw_binary_file, 1);
  EXPECT_TRUE(Same_warnings(Lines(
      {{Heading(3)},
       {Warn(kUnit, " Binary File 指定の時はsw_byte_multi指定不可エラー (SW_BINARY_FILE)", "1"),
        Warn(kUnit, "                                                    (SW_BYTE_MULTI)", "1"),
        ""},
       {Heading(4)},
       Group(" limit_size_record : 0 エラー                     ", "0", "SW_BINARY_FILE\t0", 21),
       Group(" limit_size_record : 数字 以外エラー              ", "x", "SW_BINARY_FILE\tx", 22),
       Group(" limit_size_record : 数字 以外エラー              ", "4294967306",
             "SW_BINARY_FILE\t4294967306", 23),
       Group(" SW_BINARY_FILE : 重複指定 エラー                ", "7", "SW_BINARY_FILE\t9",
             "SW_BINARY_FILE\t9", 25)})));
}

TEST_F(Block_reader, CountingAndReplacementOptions) {
  // SW_BYTE_MULTI may be repeated without a duplicate warning. The last CHAR_REPLACE is one
  // double-byte Shift-JIS character, which is two bytes and so too long.
  Read(Names_and_kind() +
       "SW_BYTE_MULTI\t3\nSW_BYTE_MULTI\t2\nCHAR_REPLACE\t##\nCHAR_REPLACE\t\n"
       "CHAR_REPLACE\t\x82\xa0\n/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  // The last one counts; it was wrong, so the text block gets the default.
  EXPECT_EQ(Block(0).sw_byte_multi, 1);
  // The field holds one byte. The first byte of the overlong value is kept although the record is
  // reported.
  EXPECT_EQ(Block(0).char_replace, '\x82');
  EXPECT_TRUE(Same_warnings(Lines(
      {Group(" SW_BYTE_MULTI  : 指定エラー                      ", "2", "SW_BYTE_MULTI\t2", 5),
       Group(" CHAR_REPLACE : 2バイト　以上 エラー         (Id) ", "##", "CHAR_REPLACE\t##", 6),
       Group(" CHAR_REPLACE : NULL エラー                       ", "", "CHAR_REPLACE\t", 7),
       Group(" CHAR_REPLACE : 2バイト　以上 エラー         (Id) ", "\x82\xa0",
             "CHAR_REPLACE\t\x82\xa0", 8)})));
  EXPECT_EQ(Block(0).sw_error, 1);
}

TEST_F(Block_reader, LineRanges) {
  // The four numbers are old position, old length, new position and new length. Records 4 and 8
  // are good. Record 5 has a letter, record 6 lacks a number, and 99999999999 in record 7 does not
  // fit a 32-bit integer; all three give the same message.
  Read(Names_and_kind() +
       "RANGE_OLD_NEW\t10\t0\t12\t0\nRANGE_OLD_NEW\t1\tx\t1\t1\n"
       "RANGE_OLD_NEW\t1\t0\t1\nRANGE_OLD_NEW\t1\t0\t1\t99999999999\nRANGE_OLD_NEW\t2\t3\t4\t5\n"
       "/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  T_List_Save<Range_Old_New_Compare>& ranges = Block(0).list_range;
  // Only the two good records add a range, in list order, so a bad record leaves no half-filled
  // entry.
  ASSERT_EQ(ranges.Get_cnt(), 2);
  Range_Old_New_Compare* first = ranges.Get_first();
  EXPECT_EQ(first->Get_pos_old(1), 10);
  // Length 0 is given back as it was read, not replaced by the 999 passed in.
  EXPECT_EQ(first->Get_len_old(999, 0), 0);
  EXPECT_EQ(first->Get_pos_new(1), 12);
  Range_Old_New_Compare* second = ranges.Get_next();
  EXPECT_EQ(second->Get_pos_old(1), 2);
  EXPECT_EQ(second->Get_len_old(999, 0), 3);
  EXPECT_EQ(second->Get_pos_new(1), 4);
  EXPECT_EQ(second->Get_len_new(999, 0), 5);
  const std::string message = " RANGE_OLD_NEW  : 数字 以外のエラー               ";
  EXPECT_TRUE(
      Same_warnings(Lines({Group(message, kNo_value, "RANGE_OLD_NEW\t1\tx\t1\t1", 5),
                           Group(message, kNo_value, "RANGE_OLD_NEW\t1\t0\t1", 6),
                           Group(message, kNo_value, "RANGE_OLD_NEW\t1\t0\t1\t99999999999", 7)})));
}

TEST_F(Block_reader, UnknownLines) {
  // One blank is an unknown record, unlike an empty line, which is skipped. "NAME_FILE" is merely
  // the beginning of a known word, so the whole word has to match. "\x81" is a Shift-JIS lead byte
  // with no trail byte after it.
  Read(Names_and_kind() + " \nNAME_FILE\tx\n\x81\n/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  const std::string message = " 指定カード　識別　エラー                         ";
  // A record of one blank shows no (Input) value: " " is the absent value.
  EXPECT_TRUE(Same_warnings(
      Lines({Group(message, kNo_value, " ", 4), Group(message, kNo_value, "NAME_FILE\tx", 5),
             Group(message, kNo_value, "\x81", 6)})));
  EXPECT_EQ(Block(0).sw_error, 1);
}

TEST_F(Block_reader, KeyLinesGoToTheKeyDefinition) {
  // The KEY lines are handed on to key_data, and a good one changes neither error flag.
  Read(Names_and_kind("3") +
       "KEY_1_Kind_Sep_Pos\tSEP\nKEY_2_Id_Sep\t,\nKEY_4_SepPos_Len\t1\t0\n"
       "/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  const Key_Data& key = Block(0).key_data;
  EXPECT_EQ(key.Get_kind_sep_pos(), "SEP");
  EXPECT_EQ(key.Get_id_separate(), ',');
  EXPECT_EQ(key.Get_cnt_pos_len(), 1);
  EXPECT_EQ(key.sw_error, 2);
  EXPECT_EQ(Block(0).sw_error, 0);
  EXPECT_TRUE(Same_warnings({}));
}

TEST_F(Block_reader, KeyLineErrorsBelongToTheKeyDefinition) {
  Read(Names_and_kind("3") + "KEY_1_Kind_Sep_Pos\tSEQ\n/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  EXPECT_EQ(Block(0).key_data.sw_error, 1);
  // The block's own flag stays 0 after a wrong key line, so it does not tell whether the keys are
  // usable; key_data.sw_error has to be looked at as well.
  EXPECT_EQ(Block(0).sw_error, 0);
  EXPECT_TRUE(Same_warnings(
      Lines({{Warn(kKey_unit, " Key種類          　 エラー (SEP , POS, UNMATCH)  ", "SEQ")},
             Input_close(kKey_unit, "KEY_1_Kind_Sep_Pos\tSEQ", 4)})));
}

TEST_F(Block_reader, NoKeysWithPositionalAlignment) {
  // KEY_1 comes before the kind is known and cannot be refused on the spot, so the check at the
  // end of the block reports it. KEY_3 is record 5, after kind 1 was set, and is refused at once.
  Read("KEY_1_Kind_Sep_Pos\tPOS\n" + Names_and_kind("1") + "KEY_3_Pos_Len\t1\t2\n/*\n");
  ASSERT_EQ(blocks.Get_cnt(), 1);
  EXPECT_EQ(Block(0).sw_error, 1);
  EXPECT_TRUE(Same_warnings(Lines(
      {Group(" SW_SIMPLE_COMPAREではKEY指定不可エラー  (Logic)  ", "1", "KEY_3_Pos_Len\t1\t2", 5),
       {Warn(kUnit, " SIMPLE_COMPAREではKEY指定不可エラー       (SW_KIND_COMPARE_FILE) ", "1"),
        Warn(kUnit, "                                                         (Key種類) ", "POS"),
        ""}})));
}

TEST_F(Block_reader, StoredCopiesOwnTheirRanges) {
  // Calls Set_from_record directly, so that the work object and its copies can be handled apart
  // from the list reader.
  Compare_Sub work;
  File_Basis console;
  work.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "RANGE_OLD_NEW\t1\t2\t3\t4");
  work.Set_from_record(1, 2, console, nullptr, 0, 0, 0, "RANGE_OLD_NEW\t5\t6\t7\t8");
  work.Set_from_record(1, 3, console, nullptr, 0, 0, 0, "KEY_1_Kind_Sep_Pos\tPOS");
  work.Set_from_record(1, 4, console, nullptr, 0, 0, 0, "CHAR_REPLACE\t*");
  // Set away from the start value 0, so that the copy's flag shows it was really copied.
  work.sw_error = 1;
  work.node_mark = 0;
  auto* copy = new Compare_Sub(work);
  ASSERT_EQ(copy->list_range.Get_cnt(), 2);
  // Different addresses show that the copy has range nodes of its own. With shared nodes,
  // resetting or destroying one object would take the ranges from the other.
  EXPECT_NE(copy->list_range.Get_first(), work.list_range.Get_first());
  EXPECT_EQ(copy->list_range.Get_first()->Get_pos_old(1), 1);
  EXPECT_EQ(copy->list_range.Get_next()->Get_pos_old(1), 5);
  EXPECT_EQ(copy->key_data.Get_kind_sep_pos(), "POS");
  EXPECT_EQ(copy->char_replace, '*');
  EXPECT_EQ(copy->sw_error, 1);

  // Resetting the work object leaves the copy whole.
  work.Reset_for_reuse();
  EXPECT_EQ(work.list_range.Get_cnt(), 0);
  EXPECT_EQ(work.key_data.Get_kind_sep_pos(), "");
  EXPECT_EQ(work.char_replace, '.');
  EXPECT_EQ(work.sw_error, 0);
  EXPECT_EQ(copy->list_range.Get_first()->Get_len_new(999, 0), 4);

  // Assignment replaces the ranges of the destination.
  Compare_Sub other;
  // Gives the destination a range beforehand: after the assignment the count has to be 2, not 3.
  other.Set_from_record(1, 1, console, nullptr, 0, 0, 0, "RANGE_OLD_NEW\t9\t9\t9\t9");
  other = *copy;
  // Deleted before `other` is read, so that ranges still shared with the copy would be gone by
  // then.
  delete copy;
  ASSERT_EQ(other.list_range.Get_cnt(), 2);
  EXPECT_EQ(other.list_range.Get_first()->Get_pos_old(1), 1);
}

// Records of any length and content are warnings, never more.
TEST_F(Block_reader, HostileRecords) {
  Compare_Sub work;
  File_Basis console;
  const std::vector<std::string> records = {
      "RANGE_OLD_NEW\t" + std::string(5000, '9') + "\t1\t1\t1",
      "SW_BINARY_FILE\t" + std::string(3000, '0'),
      "CHAR_REPLACE\t\x81",
      std::string("SW_KIND_COMPARE_FILE\t") + std::string(1, '\0'),
      "NAME_FILE_OLD_COMPARE\t" + std::string(4000, 'n'),
      std::string(8000, '\t'),
      "/",
      "\x81\x40\x81\x40",
  };
  int record_no = 0;
  for (const std::string& record : records) {
    EXPECT_EQ(work.Set_from_record(1, ++record_no, console, nullptr, 0, 0, 0, record), 2);
  }
  // The 3000 zeros set no limit and the 5000 nines add no range.
  EXPECT_EQ(work.limit_size_record, 0);
  EXPECT_EQ(work.list_range.Get_cnt(), 0);
  // The fixed start value gives the same records in each run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  unsigned seed = 7;
  const std::vector<std::string> keys = {"RANGE_OLD_NEW",
                                         "SW_BINARY_FILE",
                                         "CHAR_REPLACE",
                                         "SW_BYTE_MULTI",
                                         "KEY_3_Pos_Len",
                                         "SW_KIND_COMPARE_FILE",
                                         "/*",
                                         "@",
                                         ""};
  for (int round = 0; round < 2000; ++round) {
    seed = seed * 1103515245 + 12345;
    // Takes the upper bits, because the low bits of such a generator repeat after a short period.
    std::string record = keys[(seed >> 16) % keys.size()];
    const int length = static_cast<int>((seed = seed * 1103515245 + 12345) >> 16) % 40;
    for (int i = 0; i < length; ++i) {
      seed = seed * 1103515245 + 12345;
      // TAB appears twice among the eleven bytes, so fields are split more often and the value
      // checks are reached.
      const char bytes[] = {'\t', '\t', '1', '0', '3', ' ', '\x81', '\x40', '\0', '\xfc', '*'};
      record.push_back(bytes[(seed >> 16) % sizeof bytes]);
    }
    const int answer = work.Set_from_record(1, ++record_no, console, nullptr, 0, 0, 0, record);
    EXPECT_TRUE(answer == 1 || answer == 2);
    // Answer 1 means a block is complete, so the work object is cleared before the next record
    // begins a new one.
    if (answer == 1) work.Reset_for_reuse();
  }
  // Function 9999 with an empty record stands for the end of the list. Either answer is right
  // here, depending on what the last random records left in the work object.
  const int last = work.Set_from_record(9999, ++record_no, console, nullptr, 0, 0, 0, "");
  EXPECT_TRUE(last == 1 || last == 2);
}

TEST(Block_reader_fatal, UnknownFunctionCode) {
  // EXPECT_EXIT runs the block in a separate process, so the exit with code 2 that a wrong
  // function code causes does not end the test program.
  EXPECT_EXIT(
      {
        Stdin_closed();
        Compare_Sub work;
        File_Basis console;
        work.Set_from_record(5, 1, console, nullptr, 0, 0, 0, "SW_HEX_PRINT");
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("compare", "  Data_Change para 1 error     lk_1_function : 5", true));
}

}  // namespace
