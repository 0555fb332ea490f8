// The vergla-report program as a user runs it: its options, its messages and
// exit codes, and where it writes the page.
#ifndef _WIN32

#include <filesystem>
#include <string>

#include "gtest/gtest.h"
#include "report/page_writer.h"
#include "tests/host_support.h"
#include "tests/program_run.h"
#include "tests/report_files.h"
#include "tests/scoped_locale.h"

namespace {

namespace fs = std::filesystem;
using report_files::Equal_line;

// Each test works in a temporary folder of its own, removed afterwards, so the pages of one test
// are not seen by another. Tests that need a run call Write_run, or write its files themselves,
// before they start the program with Run.
class ReportProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = Built_program("VERGLA_REPORT_BINARY", "report/vergla-report");
    // A failure here ends SetUp and the test body is skipped, but TearDown still runs, with `root`
    // still empty.
    ASSERT_FALSE(program.empty()) << "no vergla-report in the build tree";
    root = Make_temp_dir("vergla_report_");
  }
  void TearDown() override {
    // With an error code, remove_all reports a failure there instead of throwing, so a folder that
    // cannot be removed does not fail the test.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  Program_result Run(std::vector<std::string> arguments) {
    // The program's own path goes first in the list. The vector is taken by value, so the caller's
    // arguments stay as they were.
    arguments.insert(arguments.begin(), program);
    return Run_program(arguments, root, root);
  }
  // A run of two blocks in `root`/run whose result files are as given
  // (empty: not written).
  std::string Write_run(const std::string& first, const std::string& second) {
    const std::string run = root + "/run";
    fs::create_directory(run);
    // The summary comes first, then one result file per block. Both results are listed here, and
    // both blocks stand in the summary, even when an empty argument leaves a file out; that is how
    // a test gets a missing result.
    Write_file(run + "/Pass.dat", "R0.dat,R1.dat,R2.dat,");
    Write_file(run + "/R0.dat",
               "実行環境 出力FILE  R 比較対象指定FILE  list.txt\n       compare cnt :  2\n \n LIST "
               ":  Compare List\n" +
                   report_files::Header(1, "不一致") + std::string(90, '=') + "\n \n" +
                   report_files::Header(2, "不一致") + std::string(90, '=') + "\n \n");
    if (!first.empty()) Write_file(run + "/R1.dat", first);
    if (!second.empty()) Write_file(run + "/R2.dat", second);
    return run;
  }

  std::string program;
  std::string root;
};

TEST_F(ReportProgram, HelpAndVersion) {
  const Program_result help = Run({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the output begins with this text.
  EXPECT_EQ(help.out.rfind("Usage: vergla-report [FOLDER] [-o FILE]", 0), 0u) << help.out;
  const Program_result version = Run({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out, "vergla-report 1.0\n");
}

TEST_F(ReportProgram, WrongArgumentsWriteNoPage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  // The last folder exists but has no Pass.dat. Its message stops before the system's reason,
  // which is why the messages are compared by their beginning only.
  const Case cases[] = {
      {{"--colour"}, "vergla-report: unknown option '--colour'\n"},
      {{"-o"}, "vergla-report: option -o needs a value\n"},
      {{"--context", "many"}, "vergla-report: --context needs a number of records, not 'many'\n"},
      {{"--lang", "fr"}, "vergla-report: --lang takes ja or en, not 'fr'\n"},
      {{"a", "b"}, "vergla-report: more than one folder given\n"},
      {{root + "/none"}, "vergla-report: " + root + "/none is not a folder\n"},
      {{root}, "vergla-report: cannot read " + root + "/Pass.dat: "},
  };
  for (const Case& c : cases) {
    const Program_result result = Run(c.arguments);
    // Code 2 stands for a call that produced no page; the tests below get 1 when the page was
    // written but something in the run was amiss.
    EXPECT_EQ(result.exit_code, 2) << c.arguments[0];
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_EQ(result.out, "");
  }
  for (const auto& entry : fs::directory_iterator(root)) {
    EXPECT_NE(entry.path().extension(), ".html") << entry.path();
  }
}

TEST_F(ReportProgram, WritesThePageBesideTheRunAndPrintsItsPath) {
  const std::string run = Write_run(report_files::Result(1, {Equal_line(1, "a")}),
                                    report_files::Result(2, {Equal_line(1, "b")}));
  const Program_result result = Run({run});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(result.out, run + "/R.html\n");
  EXPECT_EQ(result.err, "");
  EXPECT_NE(Read_file(run + "/R.html").find("<html lang=\"ja\">"), std::string::npos);

  // A path given with -o replaces the place beside the run, and the printed path follows it.
  const Program_result elsewhere = Run({"-o", root + "/page.html", run});
  EXPECT_EQ(elsewhere.exit_code, 0);
  EXPECT_EQ(elsewhere.out, root + "/page.html\n");
  EXPECT_TRUE(fs::exists(root + "/page.html"));
}

TEST_F(ReportProgram, NamesMissingAndForeignFilesAndStillWritesThePage) {
  // The first result is not written at all, and the second exists but lacks the result header: two
  // different messages, and neither stops the page.
  const std::string run = Write_run("", "just some text\n");
  const Program_result result = Run({run});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.out, run + "/R.html\n");
  EXPECT_EQ(result.err.rfind("vergla-report: R1.dat: No such file or directory\n"
                             "vergla-report: R2.dat: not a result file (line 1: not the first "
                             "line of a result header)\n",
                             0),
            0u)
      << result.err;
  const std::string page = Read_file(run + "/R.html");
  EXPECT_NE(page.find("R1.dat: No such file or directory"), std::string::npos);
  EXPECT_NE(page.find("R2.dat: not a result file"), std::string::npos);
  // The block whose result file could not be used still gets its section.
  EXPECT_NE(page.find("<section class=\"blk\" id=\"b2\""), std::string::npos);
}

// A block past the page's budget continues in pages of the folder beside
// the page; those of an earlier report there go, other files stay.
TEST_F(ReportProgram, WritesContinuationPagesBesideThePage) {
  std::vector<std::string> lines;
  // Every record differs, so nothing is folded and exactly ten rows are left over for the
  // continuation page.
  for (int i = 1; i <= static_cast<int>(kInline_rows) + 10; ++i) {
    lines.push_back(report_files::Changed_line(i, "n", "o", "{1-1}", "{1-1}"));
  }
  const std::string run = Write_run(report_files::Result(1, lines), "");
  fs::create_directory(run + "/R-blocks");
  // This name has the form of a continuation page, block and part number, so it counts as left
  // over from an earlier report. notes.txt does not have that form and must survive.
  Write_file(run + "/R-blocks/b9-9.html", "old");
  Write_file(run + "/R-blocks/notes.txt", "mine");
  const Program_result result = Run({run});
  EXPECT_EQ(result.exit_code, 1) << result.err;  // R2.dat is missing
  EXPECT_NE(Read_file(run + "/R.html").find("href=\"R-blocks/b1-2.html\""), std::string::npos);
  // The continuation page lies one folder deeper, so its way back to the block starts with "../".
  EXPECT_NE(Read_file(run + "/R-blocks/b1-2.html").find("href=\"../R.html#b1\""),
            std::string::npos);
  EXPECT_FALSE(fs::exists(run + "/R-blocks/b9-9.html"));
  EXPECT_TRUE(fs::exists(run + "/R-blocks/notes.txt"));
}

// A run that stopped on a fatal error leaves its summary empty (it is written
// last): the page says the run ended early, with the blocks it finished and
// the warning file's last line, which envdef2.dat names.
TEST_F(ReportProgram, AnUnfinishedRunIsShownAsSuch) {
  const std::string run = Write_run(report_files::Result(1, {Equal_line(1, "a")}), "");
  // Replaces the list from Write_run, and the next line its summary, so both must come after that
  // call. R2.dat is no longer listed; exit code 1 below is thus not due to a missing result.
  Write_file(run + "/Pass.dat", "R0.dat,R1.dat,");
  Write_file(run + "/R0.dat", "");
  // The summary is empty, so the base name R and the name of the warning file are supplied here,
  // each after a tab.
  Write_file(run + "/envdef2.dat", "NAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n");
  Write_file(run + "/w.txt",
             " LIST : \t \n ---------------  Compare 回目 : 2\ncompare  99  the last words\n");
  const Program_result result = Run({"--lang", "en", run});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("R0.dat: empty; the run ended before it wrote its summary"),
            std::string::npos)
      << result.err;
  const std::string page = Read_file(run + "/R.html");
  EXPECT_NE(page.find("This run ended early"), std::string::npos);
  // Block 1 is finished because its result file is there; block 2 is the one in the warning file's
  // last heading.
  EXPECT_NE(page.find("Blocks finished: <a href=\"#b1\">1</a><br>Was comparing: Block 2"),
            std::string::npos);
  EXPECT_NE(page.find("compare  99  the last words"), std::string::npos);
}

// A run with a Japanese base name gets its page under the host's name of that
// base, beside the run's files.
TEST_F(ReportProgram, AJapaneseBaseNameGivesThePageItsHostName) {
  // In place before the names are built and the program starts; as a local object it lasts until
  // the test ends.
  Scoped_locale utf8("C.UTF-8");
  const std::string run = root + "/run";
  fs::create_directory(run);
  // Builds the path from UTF-8, while the same names inside Pass.dat are Shift-JIS bytes. The
  // program has to convert them to find the files.
  const auto in_run = [&run](const char8_t* name) {
    return fs::path(run) / fs::path(std::u8string(name));
  };
  Write_file(run + "/Pass.dat", "結果0.dat,結果1.dat,");
  Write_file(
      in_run(u8"結果0.dat"),
      "実行環境 出力FILE  結果 比較対象指定FILE  list.txt\n       compare cnt :  1\n \n LIST "
      ":  Compare List\n" +
          report_files::Header(1, "不一致") + std::string(90, '=') + "\n \n");
  Write_file(in_run(u8"結果1.dat"), report_files::Result(1, {Equal_line(1, "a")}));
  const Program_result result = Run({run});
  EXPECT_EQ(result.exit_code, 0) << result.err;
  // On POSIX the native form of a path is its plain bytes, so the output must hold the UTF-8 name
  // and not the Shift-JIS one from Pass.dat.
  EXPECT_EQ(result.out, in_run(u8"結果.html").native() + "\n");
  EXPECT_TRUE(fs::exists(in_run(u8"結果.html")));
}

}  // namespace

#endif  // _WIN32
