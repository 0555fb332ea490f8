// The body of a result file: the all-match box, the record lines of every
// outcome with their counters, the 17 columns of a line, hex rows and
// character replacement, and the fatal function codes.
#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "compare/compare_sub.h"
#include "tests/test_support.h"

namespace {

// Ten TABs: the empty columns 8 to 17 of a line without character ranges,
// each followed by its TAB.
const std::string kTen_empty = "\t\t\t\t\t\t\t\t\t\t";

// Tests either pass texts and an alignment to Lines, or call Put_Result or Put_Result22 on file
// directly and read the outcome with Body. SetUp selects the edit-script comparison for files and
// records and counts a double-byte character once; a test that needs other settings changes them
// before it writes.
class Result_lines : public ::testing::Test {
 protected:
  void SetUp() override {
    path = Make_temp_dir() + "/body.dat";
    file.Open(3, path, "test", __LINE__, 0);
    sub.sw_kind_compare_file = 2;
    sub.sw_kind_compare_record = 2;
    sub.sw_byte_multi = 1;
    // The tallies collect the unmatched ranges of the compared pairs;
    // PositionalPairWithADifferingRecord reads one back through Get_cnt.
    sub.p_Int_Pair_list_unmatch_old_x = &running_old;
    sub.p_Int_Pair_list_unmatch_new_y = &running_new;
  }
  void TearDown() override {
    // The tallies are destroyed before sub, and a window set by a test has already gone out of
    // scope, so sub must not keep pointers to them.
    sub.p_Int_Pair_list_unmatch_old_x = nullptr;
    sub.p_Int_Pair_list_unmatch_new_y = nullptr;
    sub.p_Wk_Record_tbl_old_x_virtual = nullptr;
  }

  std::string Body() {
    file.Close();
    return Read_text_file(path);
  }

  // Writes the record lines of `old_texts` against `new_texts` aligned by `index`.
  std::string Lines(const std::vector<std::string>& old_texts,
                    const std::vector<std::string>& new_texts, const std::vector<int32_t>& index,
                    T_List_Save<Int_Pair>* lists_old = nullptr,
                    T_List_Save<Int_Pair>* lists_new = nullptr) {
    auto old_array = Records(old_texts);
    auto new_array = Records(new_texts);
    // index holds, for an old record, the 0-based place of its partner among the new ones, or a
    // negative value if it has none: {0, -1, 1} pairs old 1 with new 1 and old 3 with new 2.
    // lists_old is indexed by old record and lists_new by new record.
    sub.Put_Result(1, file, old_array.get(), new_array.get(), index.data(), lists_old, lists_new);
    // Taken before Body closes the file, so that tests can check the count afterwards.
    cnt_out = file.Get_cnt_out();
    return Body();
  }

  std::string path;
  File_Basis file;
  Compare_Sub sub;
  Unmatch_tally running_old, running_new;
  int cnt_out = 0;
};

TEST_F(Result_lines, AllMatchBox) {
  sub.cnt_match_all = 7;
  sub.Put_Result(2, file, nullptr, nullptr, nullptr, nullptr, nullptr);
  // These are the line ends of the text below: two lines of spaces and five of the box. They have
  // nothing to do with cnt_match_all, which is 7 as well.
  EXPECT_EQ(file.Get_cnt_out(), 7);
  EXPECT_EQ(Body(),
            " \n"
            "   \n"
            " ********************************************************** \n"
            " *                                                        * \n"
            " *    全件　MATCH                                         * \n"
            " *                                                        * \n"
            " ********************************************************** \n");
  EXPECT_EQ(sub.cnt_match_all, 7);
}

TEST_F(Result_lines, AllMatchBoxWithinARange) {
  auto base = Records({"a", "b", "c"});
  T_Array_Virtual<Wk_Record> window(*base, 1, 2);
  // Setting the old window is enough to switch the box to the wording for a range.
  sub.p_Wk_Record_tbl_old_x_virtual = &window;
  sub.Put_Result(2, file, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Body(),
            " \n"
            "   \n"
            " ********************************************************** \n"
            " *                                                        * \n"
            " *    範囲指定内　全件MATCH                               * \n"
            " *                                                        * \n"
            " ********************************************************** \n");
}

// A positional block that leaves the record kind unset still compares the
// differing pair.
TEST_F(Result_lines, PositionalPairWithADifferingRecord) {
  sub.sw_kind_compare_file = 1;
  sub.sw_kind_compare_record = 0;
  // In the second record C and X differ at character 3. Matched parts are written as first and
  // last position, "1,2,4,4," for AB and D; unmatched parts as position and length, "{3-1}".
  EXPECT_EQ(Lines({"P", "ABCD", "R"}, {"P", "ABXD", "R"}, {0, 1, 2}),
            " \n"
            "10\t\t\t1\tP\t1\tP\t" +
                kTen_empty +
                " \n"
                "12\t1\t1\t2\tABXD\t2\tABCD\t1,2,4,4,\t1,2,4,4,\t\t\t\t\t\t\t{3-1}\t{3-1}\t \n"
                "10\t\t\t3\tR\t3\tR\t" +
                kTen_empty + " \n");
  EXPECT_EQ(sub.cnt_match_all, 2);
  // The differing pair, written with code 12, is counted as a key match and not as unmatched on
  // either side.
  EXPECT_EQ(sub.cnt_match_key, 1);
  EXPECT_EQ(sub.cnt_unmatch_old, 0);
  EXPECT_EQ(sub.cnt_unmatch_new, 0);
  // Three record lines and the leading space line.
  EXPECT_EQ(cnt_out, 4);
  EXPECT_EQ(running_old.Get_cnt(), 1);
}

TEST_F(Result_lines, EditScriptWithAnUnpairedOldRecord) {
  EXPECT_EQ(Lines({"P", "Q", "R"}, {"P", "R"}, {0, -1, 1}),
            " \n"
            "10\t\t\t1\tP\t1\tP\t" +
                kTen_empty +
                " \n"
                "20\t\t\t\t\t2\tQ\t" +
                kTen_empty +
                " \n"
                "10\t\t\t2\tR\t3\tR\t" +
                kTen_empty + " \n");
  EXPECT_EQ(sub.cnt_unmatch_old, 1);
  EXPECT_EQ(sub.cnt_match_all, 2);
}

TEST_F(Result_lines, UnpairedOldComeBeforeUnpairedNewAndThePair) {
  // Old P has no partner and goes out first. Q is paired with new index 2, so the new records
  // before it, X and Y, must be written ahead of the pair. S follows as the last unpaired old
  // record.
  EXPECT_EQ(Lines({"P", "Q", "S"}, {"X", "Y", "Q"}, {-1, 2, -1}),
            " \n"
            "20\t\t\t\t\t1\tP\t" +
                kTen_empty +
                " \n"
                "0\t\t\t1\tX\t\t\t" +
                kTen_empty +
                " \n"
                "0\t\t\t2\tY\t\t\t" +
                kTen_empty +
                " \n"
                "10\t\t\t3\tQ\t2\tQ\t" +
                kTen_empty +
                " \n"
                "20\t\t\t\t\t3\tS\t" +
                kTen_empty + " \n");
  EXPECT_EQ(sub.cnt_unmatch_old, 2);
  EXPECT_EQ(sub.cnt_unmatch_new, 2);
  EXPECT_EQ(sub.cnt_match_all, 1);
}

TEST_F(Result_lines, SwappedRecords) {
  // Q keeps its partner, so P cannot be paired as well without crossing it. It appears twice: as
  // old only before the pair, and as new only when the remaining new records are written at the
  // end.
  EXPECT_EQ(Lines({"P", "Q"}, {"Q", "P"}, {-1, 0}),
            " \n"
            "20\t\t\t\t\t1\tP\t" +
                kTen_empty +
                " \n"
                "10\t\t\t1\tQ\t2\tQ\t" +
                kTen_empty +
                " \n"
                "0\t\t\t2\tP\t\t\t" +
                kTen_empty + " \n");
}

TEST_F(Result_lines, EmptyOldArrayMakesEveryNewRecordUnpaired) {
  EXPECT_EQ(Lines({}, {"a", "b"}, {-2}),
            " \n"
            "0\t\t\t1\ta\t\t\t" +
                kTen_empty +
                " \n"
                "0\t\t\t2\tb\t\t\t" +
                kTen_empty + " \n");
  EXPECT_EQ(sub.cnt_unmatch_new, 2);
}

TEST_F(Result_lines, KeyFieldsOfTheRecordsCountAsMatched) {
  // One list per record: the second old record and the first new one are the pair, so their lists
  // carry the key at position 0 with length 2. The key K1 and the matching "ab" come out as one
  // range, "1,4,", and the last character as "{5-1}".
  T_List_Save<Int_Pair> lists_old[2], lists_new[1];
  lists_old[1].Add_copy(Int_Pair(0, 2));
  lists_new[0].Add_copy(Int_Pair(0, 2));
  EXPECT_EQ(Lines({"K0xyz", "K1abc"}, {"K1abd"}, {-1, 0}, lists_old, lists_new),
            " \n"
            "20\t\t\t\t\t1\tK0xyz\t" +
                kTen_empty +
                " \n"
                "11\t1\t1\t1\tK1abd\t2\tK1abc\t1,4,\t1,4,\t\t\t\t\t\t\t{5-1}\t{5-1}\t \n");
  EXPECT_EQ(sub.cnt_match_key, 1);
}

TEST_F(Result_lines, DoubleByteCharacterPositionsDifferFromBytePositions) {
  sub.sw_hex_print = 1;
  // A is character 2 but byte 3, so it is "2,2," in the character columns and "3,3," in the hex
  // ones. The unmatched range "{1-2}" counts bytes. The hex rows are read down the column: い is 82
  // A2 and A is 41, which gives 8A4 over 221.
  EXPECT_EQ(Lines({"あA"}, {"いA"}, {0}),
            " \n"
            "11\t1\t1\t1\tいA\t1\tあA\t2,2,\t2,2,\t"
            "8A4\t221\t8A4\t201\t3,3,\t3,3,\t{1-2}\t{1-2}\t \n");
}

TEST_F(Result_lines, BinaryRecordsWithHexRows) {
  sub.sw_kind_compare_file = 1;
  sub.sw_binary_file = 1;
  sub.sw_byte_multi = 0;
  // A binary file gets its hex rows without sw_hex_print. Bytes 41 42 02 of the new record give
  // 440 over 122; the last byte cannot be displayed and is shown as a dot.
  EXPECT_EQ(Lines({std::string("AB\x01", 3)}, {std::string("AB\x02", 3)}, {0}),
            " \n"
            "12\t1\t1\t1\tAB.\t1\tAB.\t1,2,\t1,2,\t440\t122\t440\t121\t\t\t{3-1}\t{3-1}\t \n");
}

TEST_F(Result_lines, LineEndsAndZeroBytesOfBinaryRecordsNeverBreakTheLine) {
  sub.sw_binary_file = 1;
  sub.sw_byte_multi = 0;
  // The explicit length is needed because the literal contains a zero byte, at which the string
  // would otherwise end. Read down the hex columns, 000F over AD0F gives back 0A 0D 00 FF.
  const std::string bytes("\n\r\0\xFF", 4);
  EXPECT_EQ(Lines({bytes}, {bytes}, {0}),
            " \n10\t\t\t1\t....\t1\t....\t\t\t000F\tAD0F\t000F\tAD0F\t\t\t\t\t \n");
}

TEST_F(Result_lines, TabInATextRecordIsReplacedButShownInHex) {
  sub.sw_hex_print = 1;
  sub.char_replace = '#';
  // A TAB also separates the columns, so one left in the data would shift those after it. The hex
  // rows still tell what it was: 61 09 62 is 606 over 192.
  EXPECT_EQ(Lines({"a\tb"}, {"a\tb"}, {0}),
            " \n"
            "10\t\t\t1\ta#b\t1\ta#b\t\t\t606\t192\t606\t192\t\t\t\t\t \n");
}

TEST_F(Result_lines, ReplacementKeepsDoubleByteCharactersWhenTheyCountOnce) {
  // 0xB1 is a half-width katakana: no lead byte, replaced in both modes.
  const std::string text = "あ\xB1";
  EXPECT_EQ(Lines({text}, {text}, {0}), " \n10\t\t\t1\tあ.\t1\tあ.\t" + kTen_empty + " \n");
}

TEST_F(Result_lines, ReplacementTakesDoubleByteCharactersApartWhenTheyCountTwice) {
  sub.sw_byte_multi = 2;
  const std::string text = "あ";
  // Counted as two, the character is replaced byte by byte, hence two dots.
  EXPECT_EQ(Lines({text}, {text}, {0}), " \n10\t\t\t1\t..\t1\t..\t" + kTen_empty + " \n");
}

TEST_F(Result_lines, RecordsOfAWindowAreNumberedByTheirLineInTheFile) {
  auto old_base = Records({"a", "b", "c", "d"});
  auto new_base = Records({"x", "b", "c"});
  T_Array_Virtual<Wk_Record> old_window(*old_base, 2, 2);
  T_Array_Virtual<Wk_Record> new_window(*new_base, 1, 2);
  // Indexes are relative to the windows, line numbers to the files: old c is 2 + 0 + 1 = 3, and
  // its partner at new window index 1 is 1 + 1 + 1 = 3.
  const int32_t index[] = {1, -1};
  sub.Put_Result(1, file, &old_window, &new_window, index, nullptr, nullptr);
  EXPECT_EQ(Body(),
            " \n"
            "0\t\t\t2\tb\t\t\t" +
                kTen_empty +
                " \n"
                "10\t\t\t3\tc\t3\tc\t" +
                kTen_empty +
                " \n"
                "20\t\t\t\t\t4\td\t" +
                kTen_empty + " \n");
}

TEST_F(Result_lines, EveryColumnInItsPlace) {
  sub.sw_hex_print = 1;
  Wk_Record o, w;
  o.data_record = "O";
  w.data_record = "N";
  // Put_Result22 takes old before new, while the line shows new before old. The values differ from
  // each other so that a swapped pair of columns would be noticed.
  sub.Put_Result22(1, "11", &o, &w, "mo", "mn", 7, 9, 3, 4, file, "mbo", "mbn", "uo", "un");
  // The line sets its line end back to a counted line feed, whatever it was.
  EXPECT_EQ(file.Get_cnt_out(), 1);
  EXPECT_EQ(Body(), "11\t4\t3\t9\tN\t7\tO\tmn\tmo\t4\tE\t4\tF\tmbn\tmbo\tun\tuo\t \n");
}

TEST_F(Result_lines, OneNonZeroCountWritesBoth) {
  Wk_Record o, w;
  o.data_record = "x";
  w.data_record = "xy";
  // A zero count is written as 0 when the other one is not zero; matching lines, where both are
  // zero, leave both columns empty.
  sub.Put_Result22(1, "11", &o, &w, "1,1,", "1,1,", 1, 1, 0, 1, file, "", "", "", "{2-1}");
  EXPECT_EQ(Body(), "11\t1\t0\t1\txy\t1\tx\t1,1,\t1,1,\t\t\t\t\t\t\t{2-1}\t\t \n");
}

TEST_F(Result_lines, ByteTextsAreShownOnlyWithHex) {
  Wk_Record o, w;
  o.data_record = "x";
  w.data_record = "y";
  // sw_hex_print is off, so the byte positions mbo and mbn are dropped while the unmatched ranges
  // stay.
  sub.Put_Result22(1, "11", &o, &w, "", "", 1, 1, 1, 1, file, "mbo", "mbn", "{1-1}", "{1-1}");
  EXPECT_EQ(Body(), "11\t1\t1\t1\ty\t1\tx\t\t\t\t\t\t\t\t\t{1-1}\t{1-1}\t \n");
}

TEST_F(Result_lines, EmptyAndLongRecords) {
  // Far longer than a usual line, to show that a record is neither cut nor broken up.
  const std::string long_text(40000, 'z');
  const std::string body = Lines({"", long_text}, {"", long_text}, {0, 1});
  EXPECT_EQ(body, " \n10\t\t\t1\t\t1\t\t" + kTen_empty + " \n10\t\t\t2\t" + long_text + "\t2\t" +
                      long_text + "\t" + kTen_empty + " \n");
}

TEST_F(Result_lines, EmptyRecordAgainstAFullOne) {
  // The difference shows in the counts alone, 3 new and 0 old characters; the columns for matched
  // and unmatched ranges remain empty.
  EXPECT_EQ(Lines({""}, {"abc"}, {0}), " \n11\t3\t0\t1\tabc\t1\t\t\t\t\t\t\t\t\t\t\t\t \n");
}

TEST_F(Result_lines, LineEndsAreCountedOncePerLine) {
  // a and c are pairs, b is old only, x and d are new only: five lines.
  Lines({"a", "b", "c"}, {"a", "x", "c", "d"}, {0, -1, 2});
  EXPECT_EQ(cnt_out, 6);  // the leading space line and five record lines
}

TEST_F(Result_lines, UnknownFunctionCodesAreFatal) {
  // The null arrays must not be touched: a crash would end the child by a signal instead of with
  // exit code 2.
  EXPECT_EXIT(
      {
        Stdin_closed();
        sub.Put_Result(3, file, nullptr, nullptr, nullptr, nullptr, nullptr);
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("compare", "  Compare_Sub Put_Result no error   lk_1_function : 3", true));
  EXPECT_EXIT(
      {
        Stdin_closed();
        sub.Put_Result22(2, "10", nullptr, nullptr, "", "", 0, 0, 0, 0, file, "", "", "", "");
      },
      ::testing::ExitedWithCode(2),
      Is_fatal("compare", "  Compare_Sub Put_Result22 no error   lk_1_function : 2", true));
}

TEST_F(Result_lines, IndexBeyondTheNewRecordsIsFatal) {
  // With one new record 0 is the only valid index. The array's own bounds check has to stop the
  // run, and its message repeats the limit 1 and the index 1.
  EXPECT_EXIT(
      {
        Stdin_closed();
        Lines({"a"}, {"a"}, {1});
      },
      ::testing::ExitedWithCode(2),
      ::testing::HasSubstr("  T_Array memory index over  limit ; limit_array : 1\n"
                           "                                     lk_2_index0 : 1\n"
                           "  temparray2  "));
}

}  // namespace
