// End-to-end: output names that are input names. An output of the run that is
// the same file as envdef2.dat or the compare list (by the same name, through
// another spelling, or as a hard link) ends the run before anything is
// written over it; so does an old or new file of a block that is one of the
// run's outputs, the result files of every block included.
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

namespace {

using e2e::Folder;
using e2e::Run_result;

// The name of a file in the folder without a leading "./".
std::string Without_dot_slash(const std::string& name) {
  return name.rfind("./", 0) == 0 ? name.substr(2) : name;
}

std::string Envdef(const std::string& list, const std::string& warning) {
  return "NAME_FILE_COMPARE\t" + list + "\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\t" +
         warning + "\n";
}

std::string Block(const std::string& old_name, const std::string& new_name) {
  return "NAME_FILE_OLD_COMPARE\t" + old_name + "\nNAME_FILE_NEW_COMPARE\t" + new_name +
         "\nSW_KIND_COMPARE_FILE\t3\n/*\n";
}

// One run-wide clash: the names envdef2.dat gives, and a hard link made
// before the run (`link` made a second name of `link_target`); `input` is the
// file whose bytes the run must leave as they are.
struct Run_wide_case {
  std::string list = "list.txt";
  std::string warning = "w.txt";
  std::string link, link_target;
  std::string input;
};

// Each run-wide output, named as each run-wide input by the same name, by
// "./" and the name, and as a hard link.
std::vector<Run_wide_case> Run_wide_cases() {
  std::vector<Run_wide_case> cases;
  for (const std::string input : {"list.txt", "envdef2.dat"}) {
    Run_wide_case by_name;
    by_name.warning = input;
    by_name.input = input;
    Run_wide_case dotted = by_name;
    dotted.warning = "./" + input;
    Run_wide_case linked;
    linked.link = "w.txt";
    linked.link_target = input;
    linked.input = input;
    cases.insert(cases.end(), {by_name, dotted, linked});
    for (const std::string output :
         {"R0.dat", "Pass.dat", "Debug.dat", "R0.dat.tmp", "Rtempfile.dat"}) {
      Run_wide_case link;
      link.link = output;
      link.link_target = input;
      link.input = input;
      cases.push_back(link);
      if (input != "list.txt") continue;  // envdef2.dat has no other name
      Run_wide_case same;
      same.list = output;
      same.input = output;
      Run_wide_case dot = same;
      dot.list = "./" + output;
      cases.insert(cases.end(), {same, dot});
    }
  }
  return cases;
}

// The run ends before it writes anything, and the input keeps its bytes.
TEST(E2eClash, ARunWideOutputThatIsAnInputEndsTheRunBeforeAnythingIsWritten) {
  const std::string list_text = Block("a.txt", "a.txt");
  for (const Run_wide_case& c : Run_wide_cases()) {
    Folder folder;
    const std::string envdef_text = Envdef(c.list, c.warning);
    folder.Write("a.txt", "a\n");
    folder.Write("envdef2.dat", envdef_text);
    folder.Write(Without_dot_slash(c.list), list_text);
    if (!c.link.empty()) {
      std::error_code error;
      std::filesystem::create_hard_link(folder.Path(c.link_target), folder.Path(c.link), error);
      if (error) continue;  // no hard links here
    }
    const std::string input_text = c.input == "envdef2.dat" ? envdef_text : list_text;
    const std::string label = "list " + c.list + " warning " + c.warning + " link " + c.link;

    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 2) << label;
    EXPECT_NE(run.err.find(" 出力fileが入力fileと同じ  ;  入力file : "), std::string::npos)
        << label << e2e::Readable(run.err);
    EXPECT_EQ(folder.Read(c.input), input_text) << label;
    for (const std::string written : {"Debug.dat", "Pass.dat", "R0.dat", "R1.dat", "w.txt"}) {
      if (written != c.input && written != c.link) {
        EXPECT_FALSE(folder.Exists(written)) << label << " " << written;
      }
    }
  }
}

// A compare list that is a block's result file is found once the blocks are
// read, before any result file is written.
TEST(E2eClash, ACompareListThatIsAResultFileEndsTheRunBeforeAnyResult) {
  Folder folder;
  folder.Write("a.txt", "a\n");
  const std::string list_text = Block("a.txt", "a.txt") + Block("a.txt", "a.txt");
  folder.Write("R2.dat", list_text);
  folder.Write("envdef2.dat", Envdef("./R2.dat", "w.txt"));
  const Run_result run = folder.Run();
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(" file : R2.dat 出力fileが入力fileと同じ  ;  入力file : ./R2.dat\n"),
            std::string::npos)
      << e2e::Readable(run.err);
  EXPECT_EQ(folder.Read("R2.dat"), list_text);
  EXPECT_FALSE(folder.Exists("R1.dat"));
  EXPECT_FALSE(folder.Exists("R0.dat"));
}

// Each output kind as a block's old or new file, left by an earlier run: the
// run ends with the clash named, the file keeps its bytes and no result file
// is written. A result name of no block of the run is compared as any file.
TEST(E2eClash, ABlockWhoseFileIsAnOutputEndsTheRunBeforeAnyResult) {
  struct Case {
    const char* file;    // the block's file, as the compare list names it
    const char* output;  // the output it is
    bool old_side;
  };
  const Case cases[] = {
      {"R2.dat", "R2.dat", true},
      {"./R1.dat", "R1.dat", false},
      {"Rtempfile.dat", "Rtempfile.dat", true},
      {"Pass.dat", "Pass.dat", false},
      {"w.txt", "w.txt", true},
      {"./Debug.dat", "Debug.dat", true},
      {"R0.dat", "R0.dat", false},
      {"R1.dat.tmp", "R1.dat.tmp", true},
      {"R0.dat.tmp", "R0.dat.tmp", false},
  };
  const std::string earlier_text = "an earlier run's file\n";
  for (const Case& c : cases) {
    Folder folder;
    folder.Write("a.txt", "a\n");
    folder.Write("envdef2.dat", Envdef("list.txt", "w.txt"));
    folder.Write(Without_dot_slash(c.file), earlier_text);
    const std::string clashing = c.old_side ? Block(c.file, "a.txt") : Block("a.txt", c.file);
    folder.Write("list.txt", Block("a.txt", "a.txt") + clashing);
    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 2) << c.file;
    const std::string message = std::string(" file : ") + c.output +
                                " 出力fileが入力fileと同じ  ;  入力file : " + c.file + "\n";
    EXPECT_NE(run.err.find(message), std::string::npos) << c.file << e2e::Readable(run.err);
    EXPECT_EQ(folder.Read(Without_dot_slash(c.file)), earlier_text) << c.file;
    for (const char* result : {"R1.dat", "R2.dat", "R0.dat"}) {
      if (c.output != std::string(result)) {
        EXPECT_FALSE(folder.Exists(result)) << c.file;
      }
    }
  }
}

TEST(E2eClash, AResultNameOfNoBlockIsAnInputLikeAnyOther) {
  Folder folder;
  folder.Write("a.txt", "a\n");
  folder.Write("R3.dat", "a\n");
  folder.Write("envdef2.dat", Envdef("list.txt", "w.txt"));
  folder.Write("list.txt", Block("a.txt", "a.txt") + Block("R3.dat", "a.txt"));
  const Run_result run = folder.Run();
  EXPECT_EQ(run.exit_code, 0) << e2e::Readable(run.err);
  EXPECT_NE(folder.Read("R2.dat").find("全部一致"), std::string::npos);
  EXPECT_EQ(folder.Read("R3.dat"), "a\n");
}

}  // namespace
