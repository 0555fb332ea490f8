// End to end: the result, summary, pass and debug files of whole runs, one
// kind of comparison per test.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

namespace {

using e2e::Body;
using e2e::Folder;
using e2e::Header;
using e2e::Key_entry;
using e2e::Key_lines;
using e2e::Record_line;
using e2e::Run_result;

// Runs the vergla binary on small hand-written inputs and checks the files it leaves behind. A
// test fills a fresh Folder with envdef2.dat, the compare list and the old and new files, runs it
// once, then builds the expected texts from a Header and, where records are listed, a Body. The
// same Header serves twice: Result_file gives the head of a result file, and Entry turns a copy of
// it into the summary entry. Tests that expect several result files change or copy one Header
// between checks, so the order of those assignments matters. Runs without warnings end in
// Expect_sound_end, which checks what is left besides the results.
const std::string kSed = "SW_SED_COMPARE";
// Expected as the file kind when the list gives SW_KIND_COMPARE_FILE 1; kSed goes with 3.
const std::string kSimple = "SW_SIMPLE_COMPARE";

// A header of a text comparison of old.txt with new.txt, without keys.
Header Text_header(const std::string& verdict, int count_old, int count_new,
                   const std::string& kind_file) {
  // The counts are records, not line ends: the empty text after the last line end is a record too,
  // so "abc\ndef\n" counts 3. The old count is the first of the two parameters, although the
  // header prints the new file first.
  Header h;
  h.verdict = verdict;
  h.name_new = "new.txt";
  h.name_old = "old.txt";
  h.count_new = count_new;
  h.count_old = count_old;
  h.kind_file = kind_file;
  // The record kind is expected to be this one even when the list has no SW_KIND_COMPARE_RECORD
  // line, so tests that leave it out and tests that give 3 share this default.
  h.kind_record = kSed;
  h.key_lines = Key_lines();
  return h;
}

// The summary entry shows no unmatched ranges.
std::string Entry(Header h) {
  // The header is taken by value, so masking the ranges here leaves the caller's copy intact for a
  // later check against a result file.
  h.unmatched_ranges_new = "*****";
  h.unmatched_ranges_old = "*****";
  return h.Summary_entry();
}

std::string Block(const std::string& kind, const std::string& extra = "") {
  return "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
         "SW_KIND_COMPARE_FILE\t" +
         kind + "\n" + extra + "/*\n";
}

// What every sound run leaves besides its result files.
void Expect_sound_end(const Folder& folder, const Run_result& run, const std::string& pass) {
  // The exit code comes first and carries stderr in its message, so a failed run explains itself
  // before the file checks below fail as a consequence.
  EXPECT_EQ(run.exit_code, 0) << run.err;
  // `pass` is the exact text: the output names in order, the summary R0.dat first, each followed
  // by a comma, the last one too.
  EXPECT_EQ(folder.Read("Pass.dat"), pass);
  EXPECT_EQ(folder.Read("Debug.dat"), "");
  EXPECT_EQ(folder.Read("w.txt"), "");
  // Exactly one open request is expected. A run that leaves warnings asks for the warning file as
  // well, so it cannot use this helper.
  EXPECT_OPENED(folder, e2e::kWorkbook + "\n");
  EXPECT_EQ(run.err, "");
}

// Besides the files, this test pins the console output, which the other tests check only in
// passing or through an empty stderr.
TEST(E2eCompare, IdenticalFilesGiveTheAllMatchBox) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("3"));
  folder.Write("old.txt", "abc\ndef\n");
  folder.Write("new.txt", "abc\ndef\n");
  const Run_result run = folder.Run();

  Header h = Text_header(" 全部一致 ", 3, 3, kSed);
  // The two lines and the empty record after the last line end make 3 matches. With nothing
  // unmatched, the box takes the place of the record list.
  h.match_all = "3";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(false), folder.Read("R1.dat"));
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 1, 0, 0, {Entry(h)}), folder.Read("R0.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");

  const std::string banner = "FILE COMPARE TOOL , VERSION 1.0.\n\n";
  EXPECT_EQ(run.out.substr(0, banner.size()), banner);
  EXPECT_NE(run.out.find(" File Open :  OUT TEXT      : Debug.dat  : vergla : "),
            std::string::npos);
  // Pins the order of opening: the line for Debug.dat comes before the one for Pass.dat.
  EXPECT_LT(run.out.find("Debug.dat  : vergla"), run.out.find("Pass.dat  : vergla"));
  EXPECT_NE(run.out.find(" --- name_file_output    : \tR\n --- name_file_compare   : \tlist.txt\n"
                         " --- FILE_INFO1_WARNING_FILE : \tw.txt\n"),
            std::string::npos);
  EXPECT_NE(run.out.find(" p_Compare_Sub_T_List_Save cnt   1\n"), std::string::npos);
  EXPECT_NE(run.out.find(" ========= Compare 回目 : ======  1\n"), std::string::npos);
  EXPECT_NE(run.out.find(" File Close :                 Debug.dat cnt_out : 0\n"),
            std::string::npos);
  // Pass.dat is not empty here, but its names are joined by commas without a line end, and the
  // count is one of line ends, hence 0.
  EXPECT_NE(run.out.find(" File Close :                 Pass.dat cnt_out : 0\n"),
            std::string::npos);
  // The summary counts its line ends: 3 header lines, the list heading and 24
  // lines of the entry.
  EXPECT_NE(run.out.find(" File Close :                 R0.dat cnt_out : 28\n"), std::string::npos);
}

// Checks an alignment with one record missing on each side. Records after a deletion pair up again
// under different numbers: cc is record 2 in the new file and 3 in the old one.
TEST(E2eCompare, SedListsDeletedAndInsertedRecords) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("3"));
  folder.Write("old.txt", "aa\nbb\ncc\ndd\n");
  folder.Write("new.txt", "aa\ncc\nnn\ndd\n");
  const Run_result run = folder.Run();

  Header h = Text_header("不一致", 5, 5, kSed);
  // aa, cc, dd and the empty last record match, which makes 4; nn is left over on the new side and
  // bb on the old side.
  h.match_all = "4";
  h.unmatch_new = "1";
  h.unmatch_old = "1";
  // Code 10 is a matched pair, 20 a record only the old file has, 0 one only the new file has.
  // Columns not named here stay empty but still print their TAB, so a line keeps its 17 columns.
  // The last row is the empty record after the final line end: it has numbers but no data.
  const std::string body = Body({
      {.code = "10", .number_new = "1", .data_new = "aa", .number_old = "1", .data_old = "aa"},
      {.code = "20", .number_old = "2", .data_old = "bb"},
      {.code = "10", .number_new = "2", .data_new = "cc", .number_old = "3", .data_old = "cc"},
      {.code = "0", .number_new = "3", .data_new = "nn"},
      {.code = "10", .number_new = "4", .data_new = "dd", .number_old = "4", .data_old = "dd"},
      {.code = "10", .number_new = "5", .number_old = "5"},
  });
  EXPECT_FILE_TEXT(h.Result_file() + body, folder.Read("R1.dat"));
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 0, 0, {Entry(h)}), folder.Read("R0.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");
}

// Kind 1 pairs records by their number, so record 2 is set against record 2 although they differ,
// and the pair gets code 12 instead of two unmatched rows.
TEST(E2eCompare, PositionalComparesTheCharactersOfADifferingPair) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("1", "SW_KIND_COMPARE_RECORD\t3\n"));
  folder.Write("old.txt", "P1\nABCD\nR3\n");
  folder.Write("new.txt", "P1\nABXD\nR3\n");
  const Run_result run = folder.Run();

  Header h = Text_header("不一致", 4, 4, kSimple);
  h.match_all = "3";
  // The differing pair is counted here and not in the unmatched counts, which stay at 0; P1, R3
  // and the empty last record are the 3 full matches.
  h.match_key = "1";
  h.unmatched_ranges_new = "{3-1} 1件 / ";
  h.unmatched_ranges_old = "{3-1} 1件 / ";
  // Matched parts are pairs of first and last position, unmatched parts are position and length.
  // ABXD against ABCD agrees on 1 to 2 and on 4 to 4, giving "1,2,4,4,", and differs at 3 for one
  // character, giving "{3-1}".
  const std::string body = Body({
      {.code = "10", .number_new = "1", .data_new = "P1", .number_old = "1", .data_old = "P1"},
      {.code = "12",
       .unmatch_new = "1",
       .unmatch_old = "1",
       .number_new = "2",
       .data_new = "ABXD",
       .number_old = "2",
       .data_old = "ABCD",
       .match_new = "1,2,4,4,",
       .match_old = "1,2,4,4,",
       .unmatched_new = "{3-1}",
       .unmatched_old = "{3-1}"},
      {.code = "10", .number_new = "3", .data_new = "R3", .number_old = "3", .data_old = "R3"},
      {.code = "10", .number_new = "4", .number_old = "4"},
  });
  EXPECT_FILE_TEXT(h.Result_file() + body, folder.Read("R1.dat"));
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 0, 0, {Entry(h)}), folder.Read("R0.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");
}

// Three blocks in one run, one per way of giving a key, so the block number, the result file names
// and the totals of the summary are checked across blocks as well.
TEST(E2eCompare, KeysByPositionBySeparatorAndByTolerance) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\tpos_old.txt\nNAME_FILE_NEW_COMPARE\tpos_new.txt\n"
               "SW_KIND_COMPARE_FILE\t3\nKEY_1_Kind_Sep_Pos\tPOS\nKEY_3_Pos_Len\t1\t3\n/*\n"
               "NAME_FILE_OLD_COMPARE\tsep_old.txt\nNAME_FILE_NEW_COMPARE\tsep_new.txt\n"
               "SW_KIND_COMPARE_FILE\t3\nKEY_1_Kind_Sep_Pos\tSEP\nKEY_2_Id_Sep\t,\n"
               "KEY_4_SepPos_Len\t0\t0\n/*\n"
               "NAME_FILE_OLD_COMPARE\tun_old.txt\nNAME_FILE_NEW_COMPARE\tun_new.txt\n"
               "SW_KIND_COMPARE_FILE\t3\nKEY_1_Kind_Sep_Pos\tUNMATCH\t1\n/*\n");
  folder.Write("pos_old.txt", "K1 aa\nK2 bb\n");
  folder.Write("pos_new.txt", "K1 aa\nK2 bc\n");
  folder.Write("sep_old.txt", "a1,xx\nb2,yy\n");
  folder.Write("sep_new.txt", "a1,xx\nb2,yz\n");
  folder.Write("un_old.txt", "abcd\nwxyz\n");
  folder.Write("un_new.txt", "abXd\nWXYZ\n");
  const Run_result run = folder.Run();

  // POS: every key aligns, so the comparison counts as matched (code 2); the
  // pair that differs outside its key is shown with the key counted as matched.
  Header pos = Text_header("不一致", 3, 3, kSed);
  // The key is the first 3 characters. "K2 bb" and "K2 bc" share "K2 " and so pair up with code
  // 11; they differ only at position 5, which gives {5-1}.
  pos.name_old = "pos_old.txt";
  pos.name_new = "pos_new.txt";
  pos.match_all = "2";
  pos.match_key = "1";
  pos.unmatched_ranges_new = "{5-1} 1件 / ";
  pos.unmatched_ranges_old = "{5-1} 1件 / ";
  pos.key_lines = Key_lines("POS", "未指定", {Key_entry(1, 0, 1, 3)});
  EXPECT_FILE_TEXT(pos.Result_file() + Body({
                                           {.code = "10",
                                            .number_new = "1",
                                            .data_new = "K1 aa",
                                            .number_old = "1",
                                            .data_old = "K1 aa"},
                                           {.code = "11",
                                            .unmatch_new = "1",
                                            .unmatch_old = "1",
                                            .number_new = "2",
                                            .data_new = "K2 bc",
                                            .number_old = "2",
                                            .data_old = "K2 bb",
                                            .match_new = "1,4,",
                                            .match_old = "1,4,",
                                            .unmatched_new = "{5-1}",
                                            .unmatched_old = "{5-1}"},
                                           {.code = "10", .number_new = "3", .number_old = "3"},
                                       }),
                   folder.Read("R1.dat"));

  // SEP: the key runs from the start to the first comma.
  Header sep = pos;
  // The copy keeps the verdict, counts and ranges of the POS block, since these inputs also differ
  // only at position 5 of the second record. The block number, file names and key print must be
  // replaced.
  sep.number = 2;
  sep.name_old = "sep_old.txt";
  sep.name_new = "sep_new.txt";
  // The list gives 0 and 0 for this key, but the print is expected to show column 1 and length 0.
  // The keys compared are "a1" and "b2".
  sep.key_lines = Key_lines("SEP", ",", {Key_entry(1, 0, 1, 0)});
  EXPECT_FILE_TEXT(sep.Result_file() + Body({
                                           {.code = "10",
                                            .number_new = "1",
                                            .data_new = "a1,xx",
                                            .number_old = "1",
                                            .data_old = "a1,xx"},
                                           {.code = "11",
                                            .unmatch_new = "1",
                                            .unmatch_old = "1",
                                            .number_new = "2",
                                            .data_new = "b2,yz",
                                            .number_old = "2",
                                            .data_old = "b2,yy",
                                            .match_new = "1,4,",
                                            .match_old = "1,4,",
                                            .unmatched_new = "{5-1}",
                                            .unmatched_old = "{5-1}"},
                                           {.code = "10", .number_new = "3", .number_old = "3"},
                                       }),
                   folder.Read("R2.dat"));

  // UNMATCH 1: abcd and abXd differ in one character a side and pair up;
  // wxyz and WXYZ do not.
  Header un = Text_header("不一致", 3, 3, kSed);
  // Built from a fresh header, as the counts differ from the two blocks before: only the empty
  // last record matches fully, abcd with abXd counts as the key match, and wxyz and WXYZ stay
  // unmatched on their sides.
  un.number = 3;
  un.name_old = "un_old.txt";
  un.name_new = "un_new.txt";
  un.match_all = "1";
  un.match_key = "1";
  un.unmatch_new = "1";
  un.unmatch_old = "1";
  un.unmatched_ranges_new = "{3-1} 1件 / ";
  un.unmatched_ranges_old = "{3-1} 1件 / ";
  // This kind has no key entry line; the limit of 1 shows in the last line of the key print
  // instead. In the body, the record only the old file has is listed before the one only the new
  // file has.
  un.key_lines = Key_lines("UNMATCH", "未指定", {}, "1");
  EXPECT_FILE_TEXT(un.Result_file() + Body({
                                          {.code = "11",
                                           .unmatch_new = "1",
                                           .unmatch_old = "1",
                                           .number_new = "1",
                                           .data_new = "abXd",
                                           .number_old = "1",
                                           .data_old = "abcd",
                                           .match_new = "1,2,4,4,",
                                           .match_old = "1,2,4,4,",
                                           .unmatched_new = "{3-1}",
                                           .unmatched_old = "{3-1}"},
                                          {.code = "20", .number_old = "2", .data_old = "wxyz"},
                                          {.code = "0", .number_new = "2", .data_new = "WXYZ"},
                                          {.code = "10", .number_new = "3", .number_old = "3"},
                                      }),
                   folder.Read("R3.dat"));

  // Of 3 comparisons, 2 count as matched, the POS and SEP blocks, even though their verdict reads
  // as a mismatch; Summary derives the 1 unmatched from the rest.
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 3, 2, 0, 0, {Entry(pos), Entry(sep), Entry(un)}),
                   folder.Read("R0.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,R2.dat,R3.dat,");
}

TEST(E2eCompare, BinaryRecordsArePrintedInHex) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt",
               Block("1", "SW_KIND_COMPARE_RECORD\t3\nSW_BINARY_FILE\t4\nSW_HEX_PRINT\n"));
  // The literal is split after \x02 because a hex escape takes in every hex digit that follows,
  // and C, D, E and F are hex digits. The length of 8 makes two records of four bytes.
  folder.Write("old.txt", std::string("AB\x01\x02"
                                      "CDEF",
                                      8));
  folder.Write("new.txt", std::string("AB\x01\x02"
                                      "CxEF",
                                      8));
  const Run_result run = folder.Run();

  // Records of fixed size have no line ends, so 8 bytes give exactly 2 records, with no empty one
  // at the end as in text files.
  Header h = Text_header("不一致", 2, 2, kSimple);
  h.binary_size = 4;
  // With 0, neither of the two header lines on how kanji are counted is expected.
  h.byte_multi = 0;
  h.hex = true;
  h.match_all = "1";
  h.match_key = "1";
  h.unmatched_ranges_new = "{2-1} 1件 / ";
  h.unmatched_ranges_old = "{2-1} 1件 / ";
  // Unprintable bytes show as the replacement character in the data columns,
  // as they are in the hex rows; matched ranges count bytes.
  const std::string body = Body({
      {.code = "10",
       .number_new = "1",
       .data_new = "AB..",
       .number_old = "1",
       .data_old = "AB..",
       .hex_new_upper = "4400",
       .hex_new_lower = "1212",
       .hex_old_upper = "4400",
       .hex_old_lower = "1212"},
      {.code = "12",
       .unmatch_new = "1",
       .unmatch_old = "1",
       .number_new = "2",
       .data_new = "CxEF",
       .number_old = "2",
       .data_old = "CDEF",
       .match_new = "1,1,3,4,",
       .match_old = "1,1,3,4,",
       .hex_new_upper = "4744",
       .hex_new_lower = "3856",
       .hex_old_upper = "4444",
       .hex_old_lower = "3456",
       .unmatched_new = "{2-1}",
       .unmatched_old = "{2-1}"},
  });
  // Each byte is split over two hex rows, upper digit and lower digit: x is 78, so "CxEF" reads
  // 4744 over 3856. The separate byte range columns stay empty, as the matched ranges already
  // count bytes.
  EXPECT_FILE_TEXT(h.Result_file() + body, folder.Read("R1.dat"));
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 0, 0, {Entry(h)}), folder.Read("R0.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");
}

// Tells character positions from byte positions: the two kanji take two bytes each in Shift-JIS,
// so the A or B after them is character 3 but byte 5.
TEST(E2eCompare, ShiftJisCharactersCountOnce) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("1", "SW_KIND_COMPARE_RECORD\t3\nSW_HEX_PRINT\n"));
  folder.Write("old.txt", "東京A\n");
  folder.Write("new.txt", "東京B\n");
  const Run_result run = folder.Run();

  Header h = Text_header("不一致", 2, 2, kSimple);
  h.hex = true;
  h.match_all = "1";
  h.match_key = "1";
  // The unmatched position is a byte position, 5, while the matched part in the body is given in
  // characters as "1,2," and in bytes as "1,4,".
  h.unmatched_ranges_new = "{5-1} 1件 / ";
  h.unmatched_ranges_old = "{5-1} 1件 / ";
  // Matched: two characters, four bytes; unmatched: one character, byte 5.
  const std::string body = Body({
      {.code = "12",
       .unmatch_new = "1",
       .unmatch_old = "1",
       .number_new = "1",
       .data_new = "東京B",
       .number_old = "1",
       .data_old = "東京A",
       .match_new = "1,2,",
       .match_old = "1,2,",
       .hex_new_upper = "98894",
       .hex_new_lower = "3CBE2",
       .hex_old_upper = "98894",
       .hex_old_lower = "3CBE1",
       .match_byte_new = "1,4,",
       .match_byte_old = "1,4,",
       .unmatched_new = "{5-1}",
       .unmatched_old = "{5-1}"},
      {.code = "10", .number_new = "2", .number_old = "2"},
  });
  // The hex rows have five digits for the three characters: the kanji are 93 8C and 8B 9E, then 41
  // for A or 42 for B. Only the last lower digit differs between the sides.
  EXPECT_FILE_TEXT(h.Result_file() + body, folder.Read("R1.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");
}

// One block with three ranges writes R1-1.dat to R1-3.dat in place of R1.dat. The same header is
// changed step by step for the three files, so a field left over from one range would spoil the
// next check.
TEST(E2eCompare, ThreeLineRangesWriteThreeFilesAndCountAsUnknown) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("3",
                                 "RANGE_OLD_NEW\t1\t2\t1\t2\n"
                                 "RANGE_OLD_NEW\t3\t1\t3\t1\n"
                                 "RANGE_OLD_NEW\t4\t0\t4\t0\n"));
  folder.Write("old.txt", "a\nb\nc\nd\ne\n");
  folder.Write("new.txt", "a\nb\nC\nd\ne\n");
  const Run_result run = folder.Run();

  Header h = Text_header(" 全部一致 ", 6, 6, kSed);
  h.has_current_range = true;
  h.current_range = {1, 2, 1, 2};
  // The window is the number of records in the range; the counts of 6 stay those of the whole
  // files.
  h.window_new = h.window_old = 2;
  h.match_all = "2";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(true), folder.Read("R1-1.dat"));

  h.verdict = "不一致";
  h.current_range = {3, 1, 3, 1};
  // The range holds only record 3, so c and C are the whole body and no empty last record appears.
  // Record numbers still count from the start of the file, not of the range.
  h.window_new = h.window_old = 1;
  h.match_all = "0";
  h.unmatch_new = h.unmatch_old = "1";
  EXPECT_FILE_TEXT(h.Result_file() + Body({
                                         {.code = "20", .number_old = "3", .data_old = "c"},
                                         {.code = "0", .number_new = "3", .data_new = "C"},
                                     }),
                   folder.Read("R1-2.dat"));

  h.verdict = " 全部一致 ";
  h.current_range = {4, 0, 4, 0};
  // A length of 0 runs to the end of the file: from record 4 of 6 that is d, e and the empty last
  // record, so 3.
  h.window_new = h.window_old = 3;
  h.match_all = "3";
  h.unmatch_new = h.unmatch_old = "0";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(true), folder.Read("R1-3.dat"));

  // The summary entry of a block with several ranges hides the counts.
  Header entry = Text_header("*****", 6, 6, kSed);
  entry.match_key = entry.match_all = entry.unmatch_new = entry.unmatch_old = "*****";
  // The entry lists the three ranges together, where a result file shows only its own. The block
  // is counted as unknown, neither matched nor unmatched, although two of its ranges match.
  entry.ranges = {{1, 2, 1, 2}, {3, 1, 3, 1}, {4, 0, 4, 0}};
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 0, 1, {Entry(entry)}),
                   folder.Read("R0.dat"));
  EXPECT_FALSE(folder.Exists("R1.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1-1.dat,R1-2.dat,R1-3.dat,");
  EXPECT_NE(run.out.find(" ========= Compare 回目 : ======  1 - 3\n"), std::string::npos);
}

TEST(E2eCompare, ABlockInErrorGetsAHeaderOnlyAndTheWarningsAreOpened) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\tmissing.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n/*\n");
  folder.Write("new.txt", "abc\n");
  const Run_result run = folder.Run();

  // The old name is expected as a blank and both counts as 0, although new.txt exists and holds a
  // record. The result file stops after the column headings, with neither a body nor a box.
  Header h = Text_header(" パラメータ　エラー ", 0, 0, kSed);
  h.name_old = " ";
  h.unmatched_ranges_new = h.unmatched_ranges_old = "*****";
  EXPECT_FILE_TEXT(h.Result_file(), folder.Read("R1.dat"));
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 1, 0, {Entry(h)}), folder.Read("R0.dat"));

  using e2e::Warning_line;
  // Two groups are expected: the missing file with the list line and its record number, then the
  // settings left incomplete by it. An empty value still prints " : ", unlike the default blank,
  // which Warning_line leaves out; the empty NAME_FILE_OLD depends on that. The kind given as 3 in
  // the list is shown as 2.
  EXPECT_FILE_TEXT(
      e2e::Warning_file({
          " ---------------  Compare 回目 :  1 ",
          Warning_line("compare", " NAME_FILE_OLD_COMPARE : 指定fileが存在しない     ",
                       "missing.txt"),
          Warning_line("compare", "                                          (Input) ",
                       "NAME_FILE_OLD_COMPARE\tmissing.txt"),
          Warning_line("compare", "                                    (レコード No) ", "1"),
          " ",  // the empty line that closes a group, written with a width of one
          Warning_line("compare",
                       " NAME_FILE_OLD OR NAME_FILE_NEW OR  SW_KIND_COMPARE_FILE 未指定 エラー  "),
          Warning_line("compare",
                       "                                                        "
                       "(NAME_FILE_OLD) ",
                       ""),
          Warning_line("compare",
                       "                                                        "
                       "(NAME_FILE_NEW) ",
                       "new.txt"),
          Warning_line("compare",
                       "                                                 "
                       "(SW_KIND_COMPARE_FILE) ",
                       "2"),
          " ",
      }),
      folder.Read("w.txt"));
  // A block in error does not fail the run: the exit code is 0 and both files are listed in
  // Pass.dat. Expect_sound_end does not fit, as it wants an empty warning file.
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,R1.dat,");
  // The workbook first, then the warning file at process end.
  EXPECT_OPENED(folder, e2e::kWorkbook + "\nw.txt\n");
}

TEST(E2eCompare, CrLfAndLoneCrEndRecordsLikeLineFeeds) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("3"));
  // Folder writes in binary mode, so the CRs reach the tool as given. CR LF must count as one end:
  // taken as two, the old file would have 5 records instead of 3 and could not match the new one.
  folder.Write("old.txt", "ab\r\ncd\r\n");
  folder.Write("new.txt", "ab\rcd\r");
  const Run_result run = folder.Run();

  Header h = Text_header(" 全部一致 ", 3, 3, kSed);
  h.match_all = "3";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(false), folder.Read("R1.dat"));
  Expect_sound_end(folder, run, "R0.dat,R1.dat,");
}

}  // namespace
