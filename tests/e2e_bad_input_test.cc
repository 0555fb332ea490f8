// End to end: hostile or broken input. Each case must end the way the tool
// defines for it (a warning, a refused block, or one fatal message), never by
// a crash, and never leave a result file half written.
#include <cstdint>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

namespace {

using e2e::Body;
using e2e::Folder;
using e2e::Header;
using e2e::Key_lines;
using e2e::Record_line;
using e2e::Run_result;

// Searched for only to prove it absent: a run stopped by a file that cannot be read or opened must
// not wait for a key.
const std::string kPause = " 何かkey-inして　enter-keyを押してください : ";

std::string Block(const std::string& extra = "") {
  return "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
         "SW_KIND_COMPARE_FILE\t3\n" +
         extra + "/*\n";
}

// The header expected for a Block() comparison. The counts are numbers of records, not of lines: a
// text file that ends in a line end counts one more, for the empty record after it. Callers fill
// in the match counts themselves.
Header Sed_header(const std::string& verdict, int count_old, int count_new) {
  Header h;
  h.verdict = verdict;
  h.name_new = "new.txt";
  h.name_old = "old.txt";
  h.count_new = count_new;
  h.count_old = count_old;
  h.kind_file = "SW_SED_COMPARE";
  h.kind_record = "SW_SED_COMPARE";
  h.key_lines = Key_lines();
  return h;
}

// Deterministic bytes of every value, line ends and Shift-JIS blanks included.
std::string Garbage(std::size_t size, uint32_t seed) {
  std::string bytes;
  for (std::size_t i = 0; i < size; ++i) {
    // Unsigned arithmetic wraps, so a seed gives the same bytes everywhere. The byte is taken from
    // bit 16 up because the low bits of such a generator repeat after short cycles.
    seed = seed * 1103515245u + 12345u;
    bytes += static_cast<char>(seed >> 16);
  }
  return bytes;
}

TEST(E2eBadInput, AnEmptyTextFileHoldsOneEmptyRecord) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block());
  folder.Write("old.txt", "");
  folder.Write("new.txt", "x\n");
  const Run_result run = folder.Run();

  // "x\n" reads as "x" and an empty record, so the one record of the empty old file pairs with new
  // record 2. That gives the counts 1 and 2, one match, and one record found in new alone.
  Header h = Sed_header("不一致", 1, 2);
  h.match_all = "1";
  h.unmatch_new = "1";
  EXPECT_FILE_TEXT(h.Result_file() + Body({
                                         {.code = "0", .number_new = "1", .data_new = "x"},
                                         {.code = "10", .number_new = "2", .number_old = "1"},
                                     }),
                   folder.Read("R1.dat"));
  // A difference found is a normal end; the exit code does not report it.
  EXPECT_EQ(run.exit_code, 0);
}

TEST(E2eBadInput, AnEmptyBinaryFileGivesCode5WithAFullBody) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("SW_BINARY_FILE\t4\n"));
  folder.Write("old.txt", "");
  folder.Write("new.txt", "ABCDEFGH");
  const Run_result run = folder.Run();

  // Unlike a text file, an empty binary file has no record at all; the 8 bytes of new make two
  // records of 4. Each byte is shown as two hex digits, one above the other: "A" is 41, so 4 goes
  // in the upper row and 1 in the lower.
  Header h = Sed_header("不一致", 0, 2);
  h.binary_size = 4;
  h.byte_multi = 0;
  h.unmatch_new = "2";
  EXPECT_FILE_TEXT(h.Result_file() + Body({
                                         {.code = "0",
                                          .number_new = "1",
                                          .data_new = "ABCD",
                                          .hex_new_upper = "4444",
                                          .hex_new_lower = "1234"},
                                         {.code = "0",
                                          .number_new = "2",
                                          .data_new = "EFGH",
                                          .hex_new_upper = "4444",
                                          .hex_new_lower = "5678"},
                                     }),
                   folder.Read("R1.dat"));
  // Set after the result file was checked, so the asterisks bear on the summary entry below and
  // not on that check.
  h.unmatched_ranges_new = h.unmatched_ranges_old = "*****";
  EXPECT_FILE_TEXT(e2e::Summary("R", "list.txt", 1, 0, 1, 0, {h.Summary_entry()}),
                   folder.Read("R0.dat"));
  EXPECT_EQ(run.exit_code, 0);
}

TEST(E2eBadInput, ALineJustBelowTheRecordLimitIsRead) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block());
  // 100 * 299 - 1 is 29899 characters, one short of the length that stops the run in the next
  // test.
  const std::string line(100 * 299 - 1, 'q');
  folder.Write("old.txt", line + "\n");
  folder.Write("new.txt", line + "\n");
  const Run_result run = folder.Run();

  // The long line and the empty record after its line end make two records on each side, both
  // matched.
  Header h = Sed_header(" 全部一致 ", 2, 2);
  h.match_all = "2";
  EXPECT_FILE_TEXT(h.Result_file() + e2e::All_match_box(false), folder.Read("R1.dat"));
  EXPECT_EQ(run.exit_code, 0);
}

TEST(E2eBadInput, ALineAtTheRecordLimitEndsWithItsOwnMessageOnly) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block());
  // The first line is short enough to be read; the second, 29900 characters, reaches the limit.
  folder.Write("old.txt", "short\n" + std::string(100 * 299, 'q') + "\n");
  folder.Write("new.txt", "short\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  // The 16 characters end just before the line number, which is not compared.
  EXPECT_EQ(run.err.substr(0, 16), "* <templateV02> ") << run.err;
  EXPECT_NE(run.err.find(" wkl_cnt_over 100  : 100"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find(" lk_p1_area_input : "), std::string::npos);
  EXPECT_EQ(run.err.find(kPause), std::string::npos);
  // The first line end being the last character proves that no second message follows.
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1);  // one line
  // The block was not compared: no result file, an empty summary.
  EXPECT_FALSE(folder.Exists("R1.dat"));
  EXPECT_EQ(folder.Read("R0.dat"), "");
}

TEST(E2eBadInput, AResultLocationThatCannotBeWrittenIsFatalWithoutPause) {
  Folder folder;
  // The output prefix points into a folder that does not exist, so the run already fails at the
  // summary, before it gets to a result file.
  folder.Write("envdef2.dat",
               "NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tno_such_folder/R\n"
               "FILE_INFO1_WARNING_FILE\tw.txt\n");
  folder.Write("list.txt", Block());
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "a\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("  function : 3 file : no_such_folder/R0.dat cannot open  compare : "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find(kPause), std::string::npos);
  EXPECT_EQ(folder.Read("Pass.dat"), "");
}

TEST(E2eBadInput, AResultFileThatCannotBeCreatedIsFatalAfterTheTemporaryBody) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block());
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "b\n");
  std::filesystem::create_directory(folder.Path("R1.dat"));  // in the way of the result file
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("  function : 3 file : R1.dat cannot open  compare : "), std::string::npos)
      << run.err;
  // The summary had been opened by then and is named; R1.dat, which could not be opened, is not.
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,");
}

// A NUL byte ends a name at the system, so a name holding one would reach
// another file: it names no file at all. An output or warning file of such a
// name cannot be opened (fatal, as for any unopenable name) and nothing is
// written under the part before the NUL byte; a compared file of such a name
// does not exist, which refuses its block.
TEST(E2eBadInput, ANameHoldingANulByteNamesNoFile) {
  // Built by count, since a "\0" written inside a literal would end the text when it is turned
  // into a std::string.
  const std::string nul(1, '\0');
  struct Case {
    std::string envdef;
    std::string error;  // what standard error holds
    std::string cut;    // the name before the NUL byte, never written
  };
  // A name cut at the NUL byte would open "R" or "w" without error, so each case checks both the
  // message with the full name and that no file of the short name appeared.
  const Case cases[] = {
      {"NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR" + nul +
           "x\nFILE_INFO1_WARNING_FILE\tw.txt\n",
       "  function : 3 file : R" + nul + "x0.dat cannot open  compare : ", "R"},
      {"NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw" +
           nul + "x.txt\n",
       "  function : 3 file : w" + nul + "x.txt cannot open  common1v02 : ", "w"},
  };
  for (const Case& c : cases) {
    Folder folder;
    folder.Write("envdef2.dat", c.envdef);
    folder.Write("list.txt", Block());
    folder.Write("old.txt", "a\n");
    folder.Write("new.txt", "b\n");
    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 2) << c.cut;
    EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
    EXPECT_FALSE(folder.Exists(c.cut));
    EXPECT_FALSE(folder.Exists("R1.dat"));
    EXPECT_EQ(folder.Read("Pass.dat"), "");
  }

  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", "NAME_FILE_OLD_COMPARE\told.txt" + nul +
                               "x\nNAME_FILE_NEW_COMPARE\tnew.txt\nSW_KIND_COMPARE_FILE\t3\n/*\n");
  // old.txt exists and equals new.txt: were the name cut at the NUL byte, the block would be a
  // full match instead of a refusal.
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "a\n");
  const Run_result run = folder.Run();
  EXPECT_EQ(run.exit_code, 0);
  const std::string refused = "==========================   回目  1  パラメータ　エラー \n";
  EXPECT_EQ(folder.Read("R1.dat").substr(0, refused.size()), refused);
  const std::string warning = e2e::Warning_line(
      "compare", " NAME_FILE_OLD_COMPARE : 指定fileが存在しない     ", "old.txt" + nul + "x");
  // Only what follows e2e::kLine_no is searched for, so the check does not depend on the part of
  // the warning before it.
  const std::string after_line_no =
      warning.substr(warning.find(e2e::kLine_no) + e2e::kLine_no.size());
  EXPECT_NE(folder.Read("w.txt").find(after_line_no + "\n"), std::string::npos);
}

// Only a file of the temporary body's name is replaced; a folder of that
// name stays, and the body cannot be opened.
TEST(E2eBadInput, AFolderNamedLikeTheTemporaryBodyIsLeftInPlace) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block());
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "b\n");
  std::filesystem::create_directory(folder.Path("Rtempfile.dat"));
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find("  function : 3 file : Rtempfile.dat cannot open  compare : "),
            std::string::npos)
      << run.err;
  EXPECT_TRUE(std::filesystem::is_directory(folder.Path("Rtempfile.dat")));
  // The body comes before the result file, so its failure leaves no R1.dat.
  EXPECT_FALSE(folder.Exists("R1.dat"));
}

// Warnings collected before a fatal end are still written, and the warning
// file is still opened for the operator.
TEST(E2eBadInput, AFatalEndStillWritesTheWarnings) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t3\nBOGUS\tx\n/*\n"
               "NAME_FILE_OLD_COMPARE\tlong.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n/*\n");
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "a\n");
  folder.Write("long.txt", std::string(100 * 299, 'q'));
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  using e2e::Warning_line;
  EXPECT_FILE_TEXT(
      e2e::Warning_file({
          " ---------------  Compare 回目 :  1 ",
          Warning_line("compare", " 指定カード　識別　エラー                         "),
          Warning_line("compare", "                                          (Input) ", "BOGUS\tx"),
          Warning_line("compare", "                                    (レコード No) ", "4"),
          " ",
      }),
      folder.Read("w.txt"));
  EXPECT_OPENED(folder, "w.txt\n");
  // The refused block's result file was complete before the fatal end, and
  // the pass file names it.
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,R1.dat,");
  const std::string refused = "==========================   回目  1  パラメータ　エラー \n";
  EXPECT_EQ(folder.Read("R1.dat").substr(0, refused.size()), refused);
  // This legend stands below the heading, so finding it shows that the file holds more than its
  // first line.
  EXPECT_NE(folder.Read("R1.dat").find("<< 識別 0 : unmatch"), std::string::npos);
}

TEST(E2eBadInput, MissingComparedFilesRefuseTheirBlocksOnly) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  // The new file of the first block is never written, while the second block has both of its
  // files; the run must go on past the refusal to R2.dat.
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tgone.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n/*\n" +
                   Block());
  folder.Write("old.txt", "a\n");
  folder.Write("new.txt", "a\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 0);
  const std::string refused = "==========================   回目  1  パラメータ　エラー \n";
  EXPECT_EQ(folder.Read("R1.dat").substr(0, refused.size()), refused);
  const std::string matched = "==========================   回目  2  全部一致 \n";
  EXPECT_EQ(folder.Read("R2.dat").substr(0, matched.size()), matched);
  // A refused block counts as an error and not as unmatched: 2 compared, 1 matched, 0 unmatched, 1
  // in error.
  EXPECT_NE(
      folder.Read("R0.dat").find("       compare cnt :  2  match cnt   :  1  unmatch cnt   :  "
                                 "0  error cnt   :  1  不明 cnt   :  0\n"),
      std::string::npos);
  const std::string warning = e2e::Warning_line(
      "compare", " NAME_FILE_NEW_COMPARE : 指定fileが存在しない     ", "gone.txt");
  const std::string after_line_no =
      warning.substr(warning.find(e2e::kLine_no) + e2e::kLine_no.size());
  EXPECT_NE(folder.Read("w.txt").find(after_line_no + "\n"), std::string::npos);
  // The result file of a refused block is passed on like that of a compared one.
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,R1.dat,R2.dat,");
}

TEST(E2eBadInput, AGarbageEnvironmentDefinitionIsOnlyWarnedAbout) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    Folder folder;
    // The x characters make the last line long, yet at most 23000 characters, below the 29900 that
    // stop the reading of a compared file.
    folder.Write("envdef2.dat", Garbage(3000, seed) + std::string(20000, 'x') + "\n");
    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 0) << "seed " << seed << "\n" << run.err;
    EXPECT_NE(run.out.find("未指定エラー"), std::string::npos);
    // With no usable output name read, nothing may be written under this name either.
    EXPECT_FALSE(folder.Exists("CompareResult0.dat"));
  }
}

// Garbage inside blocks that name a file: every block is stored in error and
// refused; garbage between blocks names nothing and stores nothing.
TEST(E2eBadInput, AGarbageCompareListRefusesEveryBlock) {
  for (uint32_t seed = 1; seed <= 5; ++seed) {
    Folder folder;
    folder.Write("envdef2.dat", e2e::kEnvdef);
    std::string list;
    for (uint32_t block = 0; block < 3; ++block)
      list += "NAME_FILE_OLD_COMPARE\told.txt\n" + Garbage(1000, seed * 10 + block) + "\n/*\n";
    // The K line after the last mark names no file, so the count below stays at 3 and does not
    // become 4.
    folder.Write("list.txt", list + std::string(5000, 'K') + "\n");
    folder.Write("old.txt", "a\n");
    const Run_result run = folder.Run();
    ASSERT_EQ(run.exit_code, 0) << "seed " << seed << "\n" << run.err;
    EXPECT_NE(
        folder.Read("R0.dat").find("       compare cnt :  3  match cnt   :  0  unmatch cnt   :  "
                                   "0  error cnt   :  3  不明 cnt   :  0\n"),
        std::string::npos);
    for (int n = 1; n <= 3; ++n) {
      const std::string number = std::to_string(n);
      const std::string name = std::string("R").append(number).append(".dat");
      const std::string head = std::string("==========================   回目  ")
                                   .append(number)
                                   .append("  パラメータ　エラー \n");
      EXPECT_EQ(folder.Read(name).substr(0, head.size()), head) << name;
    }
    // One such warning is enough here; how many the garbage causes depends on where its line ends
    // fall.
    EXPECT_NE(folder.Read("w.txt").find(" 指定カード　識別　エラー "), std::string::npos);
  }
}

}  // namespace
