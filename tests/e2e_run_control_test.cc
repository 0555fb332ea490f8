// End to end: the environment definition, its warnings and fatal ends, and
// what the run leaves behind in each case.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

namespace {

using e2e::Folder;
using e2e::Run_result;
using e2e::Warning_line;

// The missing definition test cuts this many bytes from the front of standard output, so the
// banner must be the first thing printed, even before a fatal end.
const std::string kBanner = "FILE COMPARE TOOL , VERSION 1.0.\n\n";
// Looked for in standard error to tell the two kinds of fatal end apart: a definition that cannot
// be opened ends without it, an empty compare list ends with it. The spaces after the first phrase
// include a full-width one, so the bytes must be kept as they are.
const std::string kPause = " 何かkey-inして　enter-keyを押してください : ";

const std::string kDuplicate_output =
    " Compare_Main::Set_from_record NAME_FILE_OUTPUT_COMPARE DUPLICATE   ; ";
const std::string kDuplicate_warning =
    " Compare_Main::Set_from_record FILE_INFO1_WARNING_FILE DUPLICATE   ; ";
const std::string kDuplicate_compare =
    " Compare_Main::Set_from_record NAME_FILE_COMPARE DUPLICATE   ; ";
// Follows a duplicate line in the warning file. The duplicate line carries the first value and
// this one the second, whichever of the two the run then keeps.
const std::string kNew_value = "  wkl_char3  ; ";
// Not necessarily the first line after the list header: a warning raised for a missing compare
// list stands before it.
const std::string kHeading = " ---------------  Compare 回目 :  1 ";

// The four lines of the completeness check.
std::vector<std::string> Unassigned(const std::string& compare, const std::string& output,
                                    const std::string& warning) {
  // The first line carries no value. The other three show what was assigned when the check ran,
  // with an empty string for a name that was not set.
  return {Warning_line("compare",
                       " NAME_FILE_COMPARE OR NAME_FILE_OUTPUT_COMPARE UNASSIGN OR "
                       "FILE_INFO1_WARNING_FILE 未指定エラー "),
          Warning_line("compare", " name_file_compare ", compare),
          Warning_line("compare", " name_file_output ", output),
          Warning_line("compare", " name_file_warning ", warning)};
}

// Must match the log byte for byte: the header line ends in a tab and a space, and the last
// warning has its line end too.
std::string Warning_file(std::vector<std::string> lines) {
  std::string text = " LIST : \t \n";
  for (const auto& line : lines) text += line + "\n";
  return text;
}

// Takes its first list by value, so a braced list can be passed and the caller's own list stays
// unchanged when the second is added behind it.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The name becomes the suffix of the generated test, so it must be unique in the suite and hold
// letters and digits only.
struct Definition_case {
  const char* name;
  std::string envdef;
  std::string settings;  // the three settings lines on standard output
  std::string warnings;  // the warning file w.txt
};

// Found by GoogleTest through argument lookup. Without it a failing case would be shown as the raw
// bytes of the struct.
void PrintTo(const Definition_case& c, std::ostream* os) { *os << c.name; }

class E2eDefinitionError : public testing::TestWithParam<Definition_case> {};

// A faulty definition: warnings, the settings still printed, no comparison,
// the workbook still opened, exit code 0.
TEST_P(E2eDefinitionError, WarnsPrintsAndRunsNothing) {
  const Definition_case& c = GetParam();
  Folder folder;
  folder.Write("envdef2.dat", c.envdef);
  // The list itself is complete and names an existing file on both sides, so that a missing result
  // can be put down to the definition and not to the list.
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\ta.txt\nNAME_FILE_NEW_COMPARE\ta.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n");
  folder.Write("a.txt", "a\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 0);
  // A search and not a comparison, because the settings stand among other output and some cases
  // check just one of the lines.
  EXPECT_NE(run.out.find(c.settings), std::string::npos) << e2e::Readable(run.out);
  EXPECT_FILE_TEXT(c.warnings, folder.Read("w.txt"));
  // Both output names of the case that assigns the name twice are covered, R and S, so neither the
  // first nor the second value may lead to a result file.
  EXPECT_FALSE(folder.Exists("R0.dat"));
  EXPECT_FALSE(folder.Exists("S0.dat"));
  EXPECT_FALSE(folder.Exists("R1.dat"));
  EXPECT_EQ(folder.Read("Pass.dat"), "");
  EXPECT_EQ(folder.Read("Debug.dat"), "");
  EXPECT_OPENED(folder, e2e::kWorkbook + "\nw.txt\n");
  EXPECT_EQ(run.out.find(" ========= Compare"), std::string::npos);
}

// Repeated keys are not treated alike. The output name takes the last value, so R then S prints S,
// while the compare list and the warning file keep the first. Even with the three names set, a
// duplicate stops the comparison. In the last case the name "no list.txt" is reported as
// "nolist.txt", with its space gone; since no such file exists the compare name stays blank, and
// the completeness check adds its four lines after the duplicate warning. A blank name is printed
// as one space after the tab.
INSTANTIATE_TEST_SUITE_P(
    E2e, E2eDefinitionError,
    testing::Values(
        Definition_case{"NoCompareList",
                        "FILE_INFO1_WARNING_FILE\tw.txt\nNAME_FILE_OUTPUT_COMPARE\tR\n",
                        " --- name_file_output    : \tR\n --- name_file_compare   : \t \n"
                        " --- FILE_INFO1_WARNING_FILE : \tw.txt\n",
                        Warning_file(Join({kHeading}, Unassigned("", "R", "w.txt")))},
        Definition_case{"OutputTwice",
                        "FILE_INFO1_WARNING_FILE\tw.txt\nNAME_FILE_COMPARE\tlist.txt\n"
                        "NAME_FILE_OUTPUT_COMPARE\tR\nNAME_FILE_OUTPUT_COMPARE\tS\n",
                        " --- name_file_output    : \tS\n --- name_file_compare   : \tlist.txt\n"
                        " --- FILE_INFO1_WARNING_FILE : \tw.txt\n",
                        Warning_file({kHeading, Warning_line("compare", kDuplicate_output, "R"),
                                      Warning_line("compare", kNew_value, "S")})},
        Definition_case{
            "CompareListTwice",
            "FILE_INFO1_WARNING_FILE\tw.txt\nNAME_FILE_COMPARE\tlist.txt\n"
            "NAME_FILE_COMPARE\ta.txt\nNAME_FILE_OUTPUT_COMPARE\tR\n",
            " --- name_file_compare   : \tlist.txt\n",
            Warning_file({kHeading, Warning_line("compare", kDuplicate_compare, "list.txt"),
                          Warning_line("compare", kNew_value, "a.txt")})},
        // Warnings found before the warning file is named still reach it.
        Definition_case{"MissingListAndWarningFileTwice",
                        "NAME_FILE_COMPARE\tno list.txt\nFILE_INFO1_WARNING_FILE\tw.txt\n"
                        "FILE_INFO1_WARNING_FILE\tw2.txt\nNAME_FILE_OUTPUT_COMPARE\tR\n",
                        " --- name_file_output    : \tR\n --- name_file_compare   : \t \n"
                        " --- FILE_INFO1_WARNING_FILE : \tw.txt\n",
                        Warning_file(Join(
                            {Warning_line("compare", " NAME_FILE_COMPARE 指定fileが存在していない ",
                                          "nolist.txt"),
                             kHeading, Warning_line("compare", kDuplicate_warning, "w.txt"),
                             Warning_line("compare", kNew_value, "w2.txt")},
                            Unassigned("", "R", "w.txt")))}),
    [](const testing::TestParamInfo<Definition_case>& info) { return info.param.name; });

TEST(E2eRunControl, WithoutAWarningFileTheWarningsGoToStandardOutput) {
  Folder folder;
  // The line without a known key and the empty line must raise no warning of their own: the text
  // after the list header is compared to its end and holds the four completeness lines alone.
  folder.Write("envdef2.dat", "NAME_FILE_OUTPUT_COMPARE\tR\nsome other text\n\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 0);
  std::string lines;
  for (const auto& line : Unassigned("", "R", "")) lines += line + "\n";
  // The warning log is written last, after every trace of the run.
  const auto at = run.out.find(" LIST : \t \n");
  // Has to stop the test. With npos the sum below would wrap round to 10 and compare an unrelated
  // part of the output.
  ASSERT_NE(at, std::string::npos);
  // The header is 11 characters long, counting its tab, the space behind it and the line feed, so
  // this starts at the first warning.
  EXPECT_FILE_TEXT(lines, run.out.substr(at + 11));
  EXPECT_OPENED(folder, e2e::kWorkbook + "\n");
}

// The warning file's name comes from the definition: it reaches the opener as
// one document name, never through a shell, and never as an option.
TEST(E2eRunControl, TheWarningFileNameIsOnlyEverADocumentName) {
  // The first name holds shell syntax, a command substitution and a semicolon. The second starts
  // with a dash, which a program could read as an option.
  for (const std::string name : {"$(touch_pwned);w.txt", "-w.txt"}) {
    Folder folder;
    // Naming just the warning file leaves the other two names unassigned, so no comparison is
    // needed to reach the point where the documents are opened.
    folder.Write("envdef2.dat", "FILE_INFO1_WARNING_FILE\t" + name + "\n");
    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_TRUE(folder.Exists(name)) << name;
    EXPECT_FALSE(folder.Exists("touch_pwned"));
    // The prefix still names the same file in the current folder, but the argument no longer
    // starts with a dash.
    const std::string argument = name[0] == '-' ? "./" + name : name;
    EXPECT_OPENED(folder, e2e::kWorkbook + "\n" + argument + "\n");
  }
}

// The message is what the error prints directly after its fixed text: the rejected operator or
// level, or nothing when that field is absent from the line.
struct Debug_info_case {
  const char* name;
  std::string line;
  std::string message;
};

void PrintTo(const Debug_info_case& c, std::ostream* os) { *os << c.name; }

class E2eDebugInfo : public testing::TestWithParam<Debug_info_case> {};

TEST_P(E2eDebugInfo, AnInvalidSettingEndsWithCode99) {
  Folder folder;
  // The order matters. The warning file is named before the faulty line, so it has already been
  // created when the run ends there.
  folder.Write("envdef2.dat", "FILE_INFO1_WARNING_FILE\tw.txt\n" + GetParam().line +
                                  "\nNAME_FILE_COMPARE\tlist.txt\n");
  folder.Write("list.txt", "@\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 99);
  EXPECT_NE(run.out.find("\n  DEBUG_INFO error : not < and > and =" + GetParam().message + "\n"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.err, "");  // no diagnostic and no pause
  // The trace files exist; nothing was compared or opened; the warning file
  // stays as created.
  EXPECT_EQ(folder.Read("Debug.dat"), "");
  EXPECT_TRUE(folder.Exists("Pass.dat"));
  // Not even the list header is in it, unlike after a normal end, where the log is written out.
  EXPECT_EQ(folder.Read("w.txt"), "");
  EXPECT_FALSE(folder.Exists("R0.dat"));
  EXPECT_OPENED(folder, "");
}

// The operator must be a single character, so ">=" fails although both of its characters are
// accepted alone. The level must be present, not negative and within range: 99999999999 is beyond
// the 2147483647 a 32-bit integer can hold.
INSTANTIATE_TEST_SUITE_P(
    E2e, E2eDebugInfo,
    testing::Values(Debug_info_case{"TwoCharacterOperator", "DEBUG_INFO\t>=\t3", ">="},
                    Debug_info_case{"NoOperator", "DEBUG_INFO", ""},
                    Debug_info_case{"NegativeLevel", "DEBUG_INFO\t=\t-1", "-1"},
                    Debug_info_case{"NoLevel", "DEBUG_INFO\t<", ""},
                    Debug_info_case{"LevelTooLarge", "DEBUG_INFO\t>\t99999999999", "99999999999"}),
    [](const testing::TestParamInfo<Debug_info_case>& info) { return info.param.name; });

TEST(E2eRunControl, ASelectedTracePointWritesToDebugDat) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef + "DEBUG_INFO\t=\t1\n");
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\ta.txt\nNAME_FILE_NEW_COMPARE\tb.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n");
  // Without a final line end this gives exactly two records, "abc" and "de", which are the rows 1
  // and 2 expected in the dump.
  folder.Write("a.txt", "abc\nde");
  folder.Write("b.txt", "abc\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 0);
  const std::string debug = folder.Read("Debug.dat");
  EXPECT_EQ(debug.substr(0, 8), "compare\t");
  // The first row starts with one space and the second with two; the expected text has to keep
  // that difference.
  EXPECT_NE(debug.find(" ARRAY : \t p_Wk_Record_tbl_old_x\nno\tstring \tindex_match \n"
                       " , 1\tabc\n  , 2\tde\n"),
            std::string::npos)
      << debug;
  EXPECT_NE(debug.find(" ARRAY : \t p_Wk_Record_tbl_new_y\n"), std::string::npos);
}

TEST(E2eRunControl, AMissingEnvironmentDefinitionIsFatalWithoutPause) {
  Folder folder;
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_EQ(run.out.substr(0, kBanner.size()), kBanner);
  // These 16 characters are the tag of the reporting unit. The source line number follows them, so
  // the rest of the message is searched for separately.
  EXPECT_EQ(run.err.substr(0, 16), "* <templateV02> ");
  EXPECT_NE(run.err.find("  function : 1 file : envdef2.dat cannot open  vergla : "),
            std::string::npos)
      << run.err;
  EXPECT_EQ(run.err.find(kPause), std::string::npos);
  EXPECT_EQ(folder.Read("Debug.dat"), "");
  EXPECT_EQ(folder.Read("Pass.dat"), "");
  EXPECT_OPENED(folder, "");
}

TEST(E2eRunControl, ACompareListWithoutBlocksIsFatalAndDoesNotHang) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  // Has a marked line, an empty line and a comment opener, but no key that would start a
  // comparison block, so the count printed below is 0.
  folder.Write("list.txt", "@ no block here\n\n/*\n");
  const Run_result run = folder.Run();

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.out.find(" p_Compare_Sub_T_List_Save cnt   0\n"), std::string::npos);
  const std::string diagnostic = "* <compare> ";
  EXPECT_EQ(run.err.substr(0, diagnostic.size()), diagnostic) << run.err;
  EXPECT_NE(run.err.find(" Compare_Main: compare指定データ　０件　error  ;   wkl_p_Compare_Sub : "),
            std::string::npos);
  EXPECT_NE(run.err.find("\n" + kPause), std::string::npos);
  EXPECT_EQ(folder.Read("R0.dat"), "");
  // By the time the empty list is noticed the first result name has been recorded, followed by its
  // comma, while R0.dat itself holds no text.
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,");
  EXPECT_EQ(folder.Read("w.txt"), "");
  EXPECT_OPENED(folder, "");
}

}  // namespace
