// vergla-report --check as a script or CI job runs it: what it prints and
// writes, its exit codes, a malformed rule, and a baseline accepted and then
// checked against.
#ifndef _WIN32

#include <filesystem>
#include <string>
#include <vector>

#include "gtest/gtest.h"
#include "tests/e2e_harness.h"
#include "tests/host_support.h"
#include "tests/program_run.h"
#include "tests/report_files.h"

namespace {

namespace fs = std::filesystem;
using report_files::Changed_line;
using report_files::Equal_line;
using report_files::New_only_line;

// Runs the built vergla-report program with --check and judges it by exit code, console output and
// the files it leaves. Most tests fake a finished run: Write_run puts a one-block result into the
// run folder, and Run starts the program from the root folder. The last test produces its run with
// the real tool instead. Exit code 0 means that no new difference was found, 1 that there is one,
// and 2 that an input or an output path was refused. Baseline tests depend on order, since
// --accept writes the file that a later --baseline reads.
class ReportCheckProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    program = Built_program("VERGLA_REPORT_BINARY", "report/vergla-report");
    ASSERT_FALSE(program.empty()) << "no vergla-report in the build tree";
    root = Make_temp_dir("vergla_check_program_");
    run = root + "/run";
    fs::create_directory(run);
  }
  void TearDown() override {
    // The error code overload keeps a failed removal from throwing out of the teardown.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
  // The program starts in the root folder, so relative names such as rules.txt or report.xml in
  // the arguments mean files there, not in the run folder.
  Program_result Run(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return Run_program(arguments, root, root);
  }
  // A run of one block whose result body holds `lines`.
  void Write_run(const std::vector<std::string>& lines) {
    // Pass.dat lists the files of the run: R0.dat holds the summary with its block count of 1,
    // R1.dat the body of that block. Calling this again overwrites all three, which is how a test
    // plays a later run.
    Write_file(run + "/Pass.dat", "R0.dat,R1.dat,");
    Write_file(run + "/R0.dat",
               "実行環境 出力FILE  R 比較対象指定FILE  list.txt\n       compare cnt :  1\n \n LIST "
               ":  Compare List\n" +
                   report_files::Header(1, "不一致") + std::string(90, '=') + "\n \n");
    Write_file(run + "/R1.dat", report_files::Result(1, lines));
  }

  std::string program;
  std::string root;
  std::string run;
};

// The two texts differ only in the date, which fills columns 1 to 10, so an ignore-columns rule of
// 1-10 covers the whole difference.
const std::string kDate_change =
    Changed_line(2, "2025-01-01 total 5", "2024-12-24 total 5", "{1-10}", "{1-10}");

TEST_F(ReportCheckProgram, PrintsTheVerdictsWritesTheFilesAndNoPage) {
  // One equal line, one change the rule ignores and one added line: the counts come to new 1 and
  // ignored 1, and the single new difference is enough to fail the block.
  Write_run({Equal_line(1, "head"), kDate_change, New_only_line(3, "came")});
  Write_file(root + "/rules.txt", "ignore-columns 1-10\n");
  const Program_result result = Run(
      {"--check", run, "--rules", "rules.txt", "--junit", "report.xml", "--json", "report.json"});
  EXPECT_EQ(result.exit_code, 1) << result.err;
  EXPECT_EQ(result.out,
            "block 1  fail  new 1  accepted 0  ignored 1  old.txt -> new.txt\n"
            "  new: 0 old - | new 3 \"came\"\n"
            "total  1 blocks: 0 pass, 1 fail, 0 error;  new 1  accepted 0  ignored 1  stale 0\n");
  EXPECT_EQ(result.err, "");
  EXPECT_NE(Read_file(root + "/report.xml").find("<failure "), std::string::npos);
  EXPECT_NE(Read_file(root + "/report.json").find("\"new_text\":\"came\""), std::string::npos);
  // Without -o the check leaves no page behind.
  EXPECT_FALSE(fs::exists(run + "/R.html"));

  // Asking for a page adds its name to the output but leaves the exit code at 1.
  const Program_result with_page =
      Run({"--check", run, "-o", "page.html", "--rules", "rules.txt", "--lang", "en"});
  EXPECT_EQ(with_page.exit_code, 1);
  EXPECT_NE(with_page.out.find("\npage.html\n"), std::string::npos) << with_page.out;
  // The ignored pair is dimmed with the rule that covers it; the new line is not.
  const std::string page = Read_file(root + "/page.html");
  EXPECT_NE(page.find("<tr class=\"k11 d g ign\"><td class=\"c\">key match<small "
                      "class=\"why\">ignored: rules.txt:1</small></td>"),
            std::string::npos)
      << page;
  // The row class lacks the ign mark that the ignored pair carries.
  EXPECT_NE(page.find("<tr class=\"k0 d\">"), std::string::npos);
  EXPECT_NE(page.find("<span class=\"chk\">check: 1 new, 0 accepted, 1 ignored</span>"),
            std::string::npos);
}

TEST_F(ReportCheckProgram, AMalformedRuleOrBaselineEndsWithItsLineAndWritesNothing) {
  Write_run({kDate_change});
  Write_file(root + "/rules.txt", "# dates\nignore-columns 10-1\n");
  // Only the two file names, without the further tab-separated fields of a baseline entry.
  Write_file(root + "/accepted.txt", "old.txt\tnew.txt\n");
  // The fourth case aims --accept at a file of the run itself. The last one uses the same file as
  // baseline and as output, and the malformed baseline is what gets reported.
  const struct {
    std::vector<std::string> arguments;
    std::string message;
  } cases[] = {
      {{"--check", run, "--rules", "rules.txt", "--junit", "report.xml"},
       "vergla-report: rules.txt: line 2: ignore-columns needs FROM-TO"},
      {{"--check", run, "--baseline", "accepted.txt", "--junit", "report.xml"},
       "vergla-report: accepted.txt: line 1: not a difference"},
      {{"--check", run, "--rules", "none.txt"}, "vergla-report: cannot read none.txt: "},
      {{"--check", run, "--accept", run + "/R1.dat"}, "vergla-report: will not write"},
      {{"--check", run, "--baseline", "accepted.txt", "--accept", "accepted.txt"},
       "vergla-report: accepted.txt: line 1"},
  };
  for (const auto& c : cases) {
    const Program_result result = Run(c.arguments);
    EXPECT_EQ(result.exit_code, 2) << c.message;
    // A reverse search limited to position 0 matches only at the start, so the message must open
    // the error output.
    EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << result.err;
    EXPECT_FALSE(fs::exists(root + "/report.xml"));
  }
  // The refused --accept must have left the result file alone; its first ten bytes are compared
  // with those of a freshly built result.
  EXPECT_EQ(Read_file(run + "/R1.dat").substr(0, 10), report_files::Result(1, {}).substr(0, 10));
}

TEST_F(ReportCheckProgram, AcceptThenCheckUntilANewDifferenceComes) {
  Write_run({kDate_change, New_only_line(3, "came")});
  const Program_result accept = Run({"--check", run, "--accept", "accepted.txt"});
  EXPECT_EQ(accept.exit_code, 1) << accept.err;  // the check is of the run as it was
  ASSERT_TRUE(fs::exists(root + "/accepted.txt"));

  // Both differences of the unchanged run are now in the baseline, so accepted is 2, new is 0 and
  // the block passes.
  const Program_result passes = Run({"--check", run, "--baseline", "accepted.txt"});
  EXPECT_EQ(passes.exit_code, 0) << passes.out << passes.err;
  EXPECT_NE(passes.out.find("block 1  pass  new 0  accepted 2  ignored 0"), std::string::npos)
      << passes.out;

  // The baseline cannot be rewritten in place; a new one can be written.
  const Program_result in_place =
      Run({"--check", run, "--baseline", "accepted.txt", "--accept", "accepted.txt"});
  // This baseline is well formed, so the refusal comes from the output path being an input too.
  EXPECT_EQ(in_place.exit_code, 2);
  EXPECT_NE(in_place.err.find("will not write accepted.txt: it is an input"), std::string::npos)
      << in_place.err;

  // The date change stays and is still accepted, "more" is new, and "came" is gone, which turns
  // its baseline entry stale.
  Write_run({Equal_line(1, "x"), kDate_change, New_only_line(4, "more")});
  const Program_result fails =
      Run({"--check", run, "--baseline", "accepted.txt", "--accept", "updated.txt"});
  EXPECT_EQ(fails.exit_code, 1);
  EXPECT_NE(fails.out.find("  new: 0 old - | new 4 \"more\"\n"), std::string::npos) << fails.out;
  EXPECT_NE(fails.out.find("stale: accepted.txt line 3: old.txt\tnew.txt\t0\t\tcame\n"),
            std::string::npos)
      << fails.out;
  // The baseline written by the failing check covers "more" and has dropped the entry for "came",
  // so the same run passes with nothing stale.
  const Program_result updated = Run({"--check", run, "--baseline", "updated.txt"});
  EXPECT_EQ(updated.exit_code, 0) << updated.out;
  EXPECT_NE(updated.out.find("stale 0"), std::string::npos);
}

// The README's CI job on a real run: vergla, then the check with rules and a
// baseline; a later run with one more change fails with that change named.
TEST_F(ReportCheckProgram, ARealRunCheckedAsACiJobWould) {
  e2e::Folder folder;
  folder.Write("envdef2.dat",
               "NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tresult\n"
               "FILE_INFO1_WARNING_FILE\twarning.txt\n");
  // Two blocks, each closed by its own end mark. The first pair differs in its date and in the
  // added "delta", the second in one word of its first record.
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n/*\n"
               "NAME_FILE_OLD_COMPARE\tpos_old.txt\nNAME_FILE_NEW_COMPARE\tpos_new.txt\n"
               "SW_KIND_COMPARE_FILE\t1\n/*\n");
  folder.Write("old.txt", "run 2024-12-24\nalpha\nbeta\ngamma\n");
  folder.Write("new.txt", "run 2025-01-01\nalpha\nbeta\ngamma\ndelta\n");
  folder.Write("pos_old.txt", "0001 大阪 曇り\n0002 東京 晴れ\n");
  folder.Write("pos_new.txt", "0001 大阪 雪\n0002 東京 晴れ\n");
  // The pattern matches both 2024-12-24 and 2025-01-01, so the first line of block 1 counts as
  // ignored.
  folder.Write("rules.txt", "block old.txt\nignore-pattern [0-9]{4}-[0-9]{2}-[0-9]{2}\n");
  ASSERT_EQ(folder.Run().exit_code, 0);
  // Unlike Run, this starts in the folder where the tool ran. The calls below name no run folder,
  // so the check takes the one it stands in.
  const auto check = [&](std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    return Run_program(arguments, folder.work, root);
  };
  const Program_result first = check({"--check", "--rules", "rules.txt"});
  EXPECT_EQ(first.exit_code, 1) << first.err;
  EXPECT_NE(first.out.find("block 1  fail  new 1  accepted 0  ignored 1  old.txt -> new.txt\n"
                           "  new: 0 old - | new 5 \"delta\"\n"),
            std::string::npos)
      << first.out;
  // Accepting still exits with 1, because the differences being written were new to this check.
  ASSERT_EQ(check({"--check", "--rules", "rules.txt", "--accept", "accepted.txt"}).exit_code, 1);
  // With the date ignored and the remaining differences accepted, both blocks pass.
  const Program_result ci = check(
      {"--check", "--junit", "report.xml", "--rules", "rules.txt", "--baseline", "accepted.txt"});
  EXPECT_EQ(ci.exit_code, 0) << ci.out;
  EXPECT_NE(Read_file(folder.Path("report.xml")).find("tests=\"2\" failures=\"0\" errors=\"0\""),
            std::string::npos);

  // The date moves as well, but the rule still covers it and "delta" is already accepted. Only the
  // change from "beta" to "BETA" is new.
  folder.Write("new.txt", "run 2025-01-02\nalpha\nBETA\ngamma\ndelta\n");
  ASSERT_EQ(folder.Run().exit_code, 0);
  const Program_result later = check(
      {"--check", "--junit", "report.xml", "--rules", "rules.txt", "--baseline", "accepted.txt"});
  EXPECT_EQ(later.exit_code, 1);
  EXPECT_NE(later.out.find("  new: 20+0 old 3 \"beta\" | new 3 \"BETA\"\n"), std::string::npos)
      << later.out;
  const std::string xml = Read_file(folder.Path("report.xml"));
  // Block 2 kept its files, so its accepted difference still holds and just one of the two tests
  // fails.
  EXPECT_NE(xml.find("tests=\"2\" failures=\"1\" errors=\"0\""), std::string::npos) << xml;
  EXPECT_NE(xml.find("20+0 old 3 &quot;beta&quot; | new 3 &quot;BETA&quot;"), std::string::npos);
}

}  // namespace

#endif
