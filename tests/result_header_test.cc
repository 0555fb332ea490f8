// The header of a result file and the entry of a block in the summary list:
// every line byte for byte (the date line masked), the verdicts, window
// counts, unmatched-range lists, options, ranges and key definition.
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "compare/compare_sub.h"
#include "tests/test_support.h"

namespace {

// Fills the public fields of a Compare_Sub, lets Print1 write them through a File_Basis into a
// temporary file, and compares the text read back. Function code 3 writes the header of a result
// file, with the column headings and legend at its end; code 1 writes the shorter entry for the
// summary list. The fixture opens the file before a test, and Written closes it before reading, so
// the printing has to come first. The remaining tests cover the text of an unmatched-range list
// and the fatal exit on an unknown code.
const std::string kDate = "<date>";

const std::string kHeads_plain =
    "識別\t新unmatch cnt \t旧unmatch cnt\t番号\t--- 新ﾌｧｨﾙ data   -----\t番号\t"
    "--- 旧ﾌｧｲﾙ data   -----\t新ﾌｧｨﾙ ﾏｯﾁ部分\t旧ﾌｧｲﾙ ﾏｯﾁ部分\t\t\t\t\t\t\t"
    "新ﾌｧｨﾙ ｱﾝﾏｯﾁ部分\t旧ﾌｧｲﾙ ｱﾝﾏｯﾁ部分\t \n";
// The same 17 columns as kHeads_plain. The six that are blank there, 10 to 15, carry the hex rows
// and the hex match positions here; new comes before old throughout.
const std::string kHeads_hex =
    "識別\t新unmatch cnt \t旧unmatch cnt\t番号\t--- 新ﾌｧｨﾙ data   -----\t番号\t"
    "--- 旧ﾌｧｲﾙ data   -----\t新ﾌｧｨﾙ ﾏｯﾁ部分\t旧ﾌｧｲﾙ ﾏｯﾁ部分\t"
    " --- 新ﾌｧｨﾙ data upper hex  \t --- 新ﾌｧｨﾙ data lower hex  \t"
    " --- 旧ﾌｧｨﾙ data upper hex  \t --- 旧ﾌｧｨﾙ data lower hex  \t"
    " --- 新ﾌｧｨﾙ hex ﾏｯﾁ部分\t --- 旧ﾌｧｨﾙ hex ﾏｯﾁ部分\t"
    "新ﾌｧｨﾙ ｱﾝﾏｯﾁ部分\t旧ﾌｧｲﾙ ｱﾝﾏｯﾁ部分\t \n";
const std::string kLegend =
    "<< 識別 0 : unmatch , 10 : match ,11 : key match , 12 : simple macth 20 : unmatch>>\n";

// The key definition of a block without key lines.
const std::string kNo_keys =
    "         --- Key指定              \n"
    "             kind_sep_pos       :  未指定\n"
    "             ｾﾊﾟﾚｰﾀ文字         :  未指定\n"
    "             Key指定情報　ｴﾗｰ   :  無し\n"
    "             SEP位置 + 位置　+ 長さ   : \n"
    "             Unmatch 指定情報  :  未指定 "
    "Unmatch 指定数以下の時Keyマッチしたものとして処理: 連続Spaceは１個のSpaceとして処理\n";

// Owns the output file, the comparison under test and two tallies of unmatched ranges. The tallies
// are not connected to sub by default: a test lends them by setting the pointers, because a null
// pointer is a case with its own output.
class Result_header : public ::testing::Test {
 protected:
  void SetUp() override {
    path = Make_temp_dir() + "/result.dat";
    file.Open(3, path, "test", __LINE__, 0);
    // Print1 may change separator 1: the tests find it still a TAB after the header but a space
    // after the summary entry, so both start from the same known state.
    file.Set_Separate(1, '\t');
    file.Set_Separate(2, '\n');
    file.Set_Separate(3, '\n');
  }
  void TearDown() override {
    // At this point windows declared in a test body are already gone, and the tallies, declared
    // after sub, will be destroyed before it. Clearing the pointers keeps sub's destructor from
    // meeting dangling ones.
    sub.p_Int_Pair_list_unmatch_old_x = nullptr;
    sub.p_Int_Pair_list_unmatch_new_y = nullptr;
    sub.p_Wk_Record_tbl_old_x_virtual = nullptr;
    sub.p_Wk_Record_tbl_new_y_virtual = nullptr;
  }

  // The written text with its date line (the third) replaced by kDate, after
  // checking that it is a date between two spaces.
  std::string Written() {
    // Closing first makes sure that buffered output has reached the file before it is read.
    file.Close();
    std::string text = Read_text_file(path);
    std::size_t begin = 0;
    // Steps past two line feeds to the start of the third line. In "A\n \nD\n" they are at 1 and
    // 3, so begin goes from 0 to 2 to 4, where D stands.
    for (int k = 0; k < 2; ++k) begin = text.find('\n', begin) + 1;
    const std::size_t end = text.find('\n', begin);
    const std::string date = text.substr(begin, end - begin);
    EXPECT_GE(date.size(), 3u);
    EXPECT_LE(date.size(), 81u);
    EXPECT_EQ(date.front(), ' ');
    EXPECT_EQ(date.back(), ' ');
    // Without this check a line made of nothing but spaces would pass the checks above.
    EXPECT_NE(date.find_first_not_of(' '), std::string::npos);
    return text.replace(begin, end - begin, kDate);
  }

  // For tests that look at selected lines. std::getline drops the line feed, keeps trailing
  // spaces, and yields no extra empty line after the last line feed.
  static std::vector<std::string> Lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  // Feeds one line of a key definition, a name and its values parted by TABs. Successive calls
  // build up one definition in sub: the range test first sets the kind POS and then adds a key at
  // position 1 with length 3.
  void Key_line(const std::string& line) {
    File_Basis none;
    sub.key_data.Set_from_record(1, 1, none, nullptr, 0, 0, 0, line);
  }

  std::string path;
  File_Basis file;
  Compare_Sub sub;
  Unmatch_tally running_old, running_new;
};

TEST_F(Result_header, IdenticalFilesWithoutRanges) {
  sub.name_file_new = "new.txt";
  sub.name_file_old = "old.txt";
  sub.cnt_file_new = 3;
  sub.cnt_file_old = 3;
  sub.result_text = " 全部一致 ";
  sub.cnt_match_all = 3;
  sub.sw_kind_compare_file = 2;
  sub.sw_kind_compare_record = 2;
  sub.sw_byte_multi = 1;
  sub.time_start = 1000;
  // The header shows the difference, 1003 - 1000 = 3. Tests that leave both times alone expect 0.
  sub.time_end = 1003;
  // Lent but empty tallies print as a blank list. The summary test with one range lends none and
  // expects ***** in that place.
  sub.p_Int_Pair_list_unmatch_old_x = &running_old;
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  sub.Print1(3, file, 1, nullptr, nullptr, 0, 0);
  EXPECT_EQ(Written(),
            "==========================   回目  1  全部一致 \n"
            " \n" +
                kDate +
                "\n"
                " --- 新ﾌｧｨﾙ名           :  new.txt  ﾚｺｰﾄﾞ件数  :  3  \n"
                " --- 旧ﾌｧｲﾙ名           :  old.txt  ﾚｺｰﾄﾞ件数  :  3  \n"
                "    Key単位　ﾏｯﾁ件数　  :  0  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  3\n"
                "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   :  0  旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  :  0\n"
                "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :   \n"
                "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :   \n"
                "    ｺﾝﾍﾟｱｰ 種類 ファイル:  sw_kind_compare_file  :  SW_SED_COMPARE\n"
                "    ｺﾝﾍﾟｱｰ 種類　ﾚｺｰﾄﾞ　:  sw_kind_compare_record  :  SW_SED_COMPARE\n"
                "    表示不可文字置換　  :  .\n"
                "    漢字１文字1でカウント  :  sw_byte_multi  :  SW_YES\n"
                "    処理時間            :  3\n"
                "         --- 範囲指定　: 新　位置-長さ　  \n"
                "                       : 旧　位置-長さ　  \n" +
                kNo_keys + " \n" + kHeads_plain + kLegend);
  EXPECT_EQ(file.Get_char_separate(1), '\t');
}

TEST_F(Result_header, RangeWindowsOptionsAndKeys) {
  sub.name_file_new = "n.bin";
  sub.name_file_old = "o.bin";
  sub.cnt_file_new = 10;
  sub.cnt_file_old = 12;
  sub.result_text = "不一致";
  sub.cnt_match_key = 2;
  sub.cnt_match_all = 1;
  sub.cnt_unmatch_new = 2;
  sub.cnt_unmatch_old = 1;
  sub.sw_binary_file = 1;
  sub.limit_size_record = 16;
  sub.sw_hex_print = 1;
  sub.sw_byte_multi = 2;
  sub.sw_kind_compare_file = 1;
  sub.sw_kind_compare_record = 0;
  sub.char_replace = '#';
  Key_line("KEY_1_Kind_Sep_Pos\tPOS");
  Key_line("KEY_3_Pos_Len\t1\t3");

  T_Array_Save<Wk_Record> records(10, "T old_x table ");
  for (int k = 0; k < 10; ++k) records.Add_element(new Wk_Record, 1);
  // Window starts count from 0 while the range below counts from 1: old position 3 is start 2, new
  // position 5 is start 4. The window lengths, 4 old and 5 new, are what the header puts in
  // parentheses after the record counts.
  T_Array_Virtual<Wk_Record> window_old(records, 2, 4);
  T_Array_Virtual<Wk_Record> window_new(records, 4, 5);
  sub.p_Wk_Record_tbl_old_x_virtual = &window_old;
  sub.p_Wk_Record_tbl_new_y_virtual = &window_new;

  // Recorded out of order: the header sorts them.
  Int_Pair first(4, 1), second(0, 2);
  // Pairs hold a position from 0 and a length, so (4, 1) is printed as {5-1} and (0, 2) as {1-2}.
  running_new.Add_copy(first);
  running_new.Add_copy(second);
  // The tag is the number printed before 件. The node reached here is the pair (0, 2), as the
  // expected text gives {1-2} the count 2 and leaves {5-1} at 1. Changing the order of the
  // Add_copy calls can move the count to the other pair.
  running_new.Get_tail_node()->p_prev->tag = 2;
  running_old.Add_copy(Int_Pair(2, 3));
  sub.p_Int_Pair_list_unmatch_old_x = &running_old;
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;

  // Arguments are old position, old length, new position, new length. The new length 0 is printed
  // as given, although the new window holds 5 records.
  Range_Old_New_Compare range(3, 4, 5, 0);
  sub.Print1(3, file, 4, nullptr, &range, 0, 0);
  EXPECT_EQ(
      Written(),
      "==========================   回目  4 不一致\n"
      " \n" +
          kDate +
          "\n"
          " --- 新ﾌｧｨﾙ名           :  n.bin  ﾚｺｰﾄﾞ件数  :  10  ( 5 )  \n"
          " --- 旧ﾌｧｲﾙ名           :  o.bin  ﾚｺｰﾄﾞ件数  :  12  ( 4 )  \n"
          " --- Binary Record Size :  16\n"
          "    Key単位　ﾏｯﾁ件数　  :  2  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  1\n"
          "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   :  2  旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  :  1\n"
          "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  {1-2} 2件 / {5-1} 1件 / \n"
          "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  {3-3} 1件 / \n"
          "    ｺﾝﾍﾟｱｰ 種類 ファイル:  sw_kind_compare_file  :  SW_SIMPLE_COMPARE\n"
          "    表示不可文字置換　  :  #\n"
          "    漢字１文字2でカウント  :  sw_byte_multi  :  SW_NO\n"
          "    Hex Print              :  sw_hex_print  :  SW_YES\n"
          "    処理時間            :  0\n"
          "         --- 範囲指定　: 新　位置　 5  　長さ  0  \n"
          "                       : 旧　位置　 3  　長さ  4  \n"
          "         --- Key指定              \n"
          "             kind_sep_pos       :  POS\n"
          "             ｾﾊﾟﾚｰﾀ文字         :  未指定\n"
          "             Key指定情報　ｴﾗｰ   :  無し\n"
          "             SEP位置 + 位置　+ 長さ   : \n"
          "                                           ( 1 )  pos_sep   :  0  pos_col    :  1"
          "  len       :  3\n"
          "             Unmatch 指定情報  :  未指定 "
          "Unmatch 指定数以下の時Keyマッチしたものとして処理: 連続Spaceは１個のSpaceとして処理\n"
          " \n" +
          kHeads_hex + kLegend);
}

TEST_F(Result_header, BlockInErrorListsEveryRange) {
  sub.sw_error = 1;
  sub.sw_kind_compare_file = 2;
  // The constructor takes old before new, but the header prints new first: this range supplies "(
  // 5 - 0 )" on the new line and "( 1 - 2 )" on the old one.
  sub.list_range.Add_copy(Range_Old_New_Compare(1, 2, 5, 0));
  sub.list_range.Add_copy(Range_Old_New_Compare(7, 0, 1, 2));
  sub.Print1(3, file, 2, nullptr, nullptr, 0, 0);
  const std::vector<std::string> lines = Lines_of(Written());
  // An assertion rather than an expectation, so that a short header ends the test before the
  // indexing below runs past the vector.
  ASSERT_GT(lines.size(), 16u);
  EXPECT_EQ(lines[0], "==========================   回目  2  パラメータ　エラー ");
  EXPECT_EQ(lines[3], " --- 新ﾌｧｨﾙ名           :     ﾚｺｰﾄﾞ件数  :  0  ");
  EXPECT_EQ(lines[7], "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  *****");
  EXPECT_EQ(lines[8], "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  *****");
  // Options left unset print no line. Here the record kind and the character counting are missing,
  // so the time stands at index 11; in IdenticalFilesWithoutRanges, which sets both, it stands at
  // 13.
  EXPECT_EQ(lines[11], "    処理時間            :  0");
  EXPECT_EQ(lines[12], "         --- 範囲指定　: 新　位置-長さ　  ( 5 - 0 )  ( 1 - 2 )  ");
  EXPECT_EQ(lines[13], "                       : 旧　位置-長さ　  ( 1 - 2 )  ( 7 - 0 )  ");
}

TEST_F(Result_header, KeyErrorAlsoGivesTheParameterVerdict) {
  // Only the key data is in error, not sub itself, yet the verdict in result_text must give way to
  // the parameter error.
  sub.key_data.sw_error = 1;
  sub.result_text = "不一致";
  sub.Print1(3, file, 5, nullptr, nullptr, 0, 0);
  EXPECT_EQ(Lines_of(Written())[0], "==========================   回目  5  パラメータ　エラー ");
}

TEST_F(Result_header, SummaryEntryOfABlockWithTwoRanges) {
  sub.result_text = "不一致";
  sub.cnt_match_all = 4;
  sub.sw_kind_compare_file = 2;
  sub.sw_kind_compare_record = 2;
  sub.sw_byte_multi = 0;
  // With two ranges the entry hides the verdict and the counts behind *****, even though
  // result_text and cnt_match_all are set. The ranges themselves are still listed.
  sub.list_range.Add_copy(Range_Old_New_Compare(1, 2, 3, 4));
  sub.list_range.Add_copy(Range_Old_New_Compare(5, 6, 7, 8));
  sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  sub.Print1(1, file, 3, nullptr, nullptr, 0, 0);
  EXPECT_EQ(file.Get_char_separate(1), ' ');
  EXPECT_EQ(Written(),
            "==========================   回目  3 *****\n"
            " \n" +
                kDate +
                "\n"
                " --- 新ﾌｧｨﾙ名           :     ﾚｺｰﾄﾞ件数  :  0  \n"
                " --- 旧ﾌｧｲﾙ名           :     ﾚｺｰﾄﾞ件数  :  0  \n"
                "    Key単位　ﾏｯﾁ件数　  :  *****  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  *****\n"
                "    新ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数   :  *****  旧ﾌｧｲﾙ　ｱﾝﾏｯﾁ件数  :  *****\n"
                "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  *****\n"
                "    旧ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  *****\n"
                "    ｺﾝﾍﾟｱｰ 種類 ファイル:  sw_kind_compare_file  :  SW_SED_COMPARE\n"
                "    ｺﾝﾍﾟｱｰ 種類　ﾚｺｰﾄﾞ　:  sw_kind_compare_record  :  SW_SED_COMPARE\n"
                "    表示不可文字置換　  :  .\n"
                "    処理時間            :  0\n"
                "         --- 範囲指定　: 新　位置-長さ　  ( 3 - 4 )  ( 7 - 8 )  \n"
                "                       : 旧　位置-長さ　  ( 1 - 2 )  ( 5 - 6 )  \n" +
                kNo_keys + std::string(90, '=') + "\n \n");
}

TEST_F(Result_header, SummaryEntryOfABlockWithOneRangeShowsItsCounts) {
  sub.result_text = " 全部一致 ";
  sub.cnt_match_all = 4;
  // With a single range the verdict and the counts are shown; compare the entry with two ranges
  // above.
  sub.list_range.Add_copy(Range_Old_New_Compare(1, 0, 1, 0));
  sub.Print1(1, file, 1, nullptr, nullptr, 0, 0);
  const std::vector<std::string> lines = Lines_of(Written());
  EXPECT_EQ(lines[0], "==========================   回目  1  全部一致 ");
  EXPECT_EQ(lines[5], "    Key単位　ﾏｯﾁ件数　  :  0  ﾚｺｰﾄﾞ単位　ﾏｯﾁ件数 :  4");
  EXPECT_EQ(lines[7], "    新ﾌｧｲﾙ ｱﾝﾏｯﾁ 位置 長さ :  *****");
}

TEST_F(Result_header, UnmatchListText) {
  T_List_Save<Int_Pair> list;
  // The starting text proves that Put_Unmatch_List replaces its argument instead of appending to
  // it: an empty list must leave it empty.
  std::string text = "old";
  sub.Put_Unmatch_List(list, text);
  EXPECT_EQ(text, "");
  list.Add_copy(Int_Pair(0, 2));
  list.Add_copy(Int_Pair(4, 1));
  list.Get_head_node()->p_next->tag = 2;
  sub.Put_Unmatch_List(list, text);
  EXPECT_EQ(text, "{1-2} 2件 / {5-1} 1件 / ");
}

TEST_F(Result_header, UnknownFunctionCodeIsFatal) {
  // EXPECT_EXIT runs the block in a child process, so neither closing stdin nor the exit reaches
  // the other tests. Code 2 lies between the codes 1 and 3 used above and has no output of its
  // own.
  EXPECT_EXIT(
      {
        Stdin_closed();
        sub.Print1(2, file, 1, nullptr, nullptr, 0, 0);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("compare", "  Compare_Sub print1 no error    lk_1_function : 2", true));
}

}  // namespace
