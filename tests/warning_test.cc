/*
 * Checks a warning log that collects its lines in memory and writes the list when the log object
 * ends. The first tests read the collected lines back through Line_texts(). The file tests let a
 * local log end in an inner scope and then read what it left on standard output or in its named
 * file. The fixture gives each test its own directory and has a launcher record the documents the
 * log opens. What the process-wide log does at process end is checked in child processes, whose
 * output goes to a file that the parent reads.
 */
#include "common/warning.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/diagnostics.h"
#include "platform/document_opener.h"
#include "tests/fatal_output.h"
#include "tests/host_support.h"

namespace {

using Strings = std::vector<std::string>;

// A text file the log wrote, with its line ends normalised.
std::string Read_file(const std::string& name) { return Read_text_file(name); }

bool Exists(const std::string& name) { return std::filesystem::exists(name); }

// Where the documents the log opens are recorded, one name a line. A plain array,
// so that it is still there when a child's static destruction opens the log.
char opened_file[4096];

// Appends, so a document opened twice would leave two lines and fail the comparisons with a single
// name.
void Record_opened(const std::filesystem::path& document) {
  // u8string() yields UTF-8 whatever the platform's path encoding; its characters are copied one
  // by one into a plain string that the stream can write.
  const std::u8string name = document.u8string();
  std::ofstream(opened_file, std::ios::app) << std::string(name.begin(), name.end()) << '\n';
}

// A fresh directory for the files of one test; the documents the log opens are
// recorded in its file "opened" instead of being shown.
class Warning_files : public ::testing::Test {
 protected:
  // The record's name must be in opened_file before a log can open a document, because
  // Record_opened() gets only the document's path and finds the record through that array.
  void SetUp() override {
    dir = Make_temp_dir("warning_test_") + "/";
    const std::string opened = dir + "opened";
    // snprintf would silently cut a longer name; the strict comparison leaves room for the closing
    // zero.
    ASSERT_LT(opened.size(), sizeof opened_file);
    std::snprintf(opened_file, sizeof opened_file, "%s", opened.c_str());
    Set_document_launcher(Record_opened);
  }
  void TearDown() override { Set_document_launcher(nullptr); }

  std::string Opened() { return Exists(dir + "opened") ? Read_file(dir + "opened") : "<none>"; }

  // Runs `body` in the child of a death test whose standard output goes to
  // "stdout" and whose standard input is empty, and expects it to end with
  // `code` (0 when `body` returns).
  void Expect_child_exit(const std::function<void()>& body, int code) {
    const std::string out = dir + "stdout";
    // The child is given its own standard output first, and a failure there aborts, which no
    // expected exit code matches. Lines the process-wide log already holds are dropped, so the
    // list contains just what `body` adds. std::exit() runs the static destructors, and with them
    // the writing of the log; the parent can read the files once this statement is over. The empty
    // pattern accepts whatever the child puts on standard error.
    EXPECT_EXIT(
        {
          if (std::freopen(out.c_str(), "w", stdout) == nullptr) std::abort();
          Input_at_end();
          warning_log.Discard_lines();
          body();
          std::exit(0);
        },
        ::testing::ExitedWithCode(code), "");
  }

  // Ends with a slash, so file names are simply appended.
  std::string dir;
};

// The line written once before the collected warnings; it is not part of Line_texts().
const std::string kList_head = " LIST : \t \n";

// The column widths are minimums. "common1v02" is filled up to 14 columns and 12 is right-aligned
// in 4, while a unit of 20 characters, the number 12345 and a message of 60 characters are written
// whole and push the rest to the right. A value equal to kNo_value leaves out its " : " too, so a
// second value alone gives " : v2"; an empty string is a value and gives " :  : v2".
TEST(Warning_line, UnitLineAndMessageInTheirFields) {
  Warning log;
  log.Put_Warning(1, "common1v02", 12, " bad value", kNo_value, kNo_value);
  log.Put_Warning(1, "x", -5, "m", "v1", kNo_value);
  log.Put_Warning(1, "x", 7, "m", kNo_value, "v2");
  log.Put_Warning(1, "x", 7, "m", "", "v2");
  log.Put_Warning_Int(1, "x", 7, "m", -42, "side");
  log.Put_Warning(1, "a_unit_name_of_20_ch", 12345, std::string(60, 'M'), "v", kNo_value);
  const std::string m_field = "m" + std::string(49, ' ');
  EXPECT_EQ(log.Line_texts(), (Strings{
                                  "common1v02      "
                                  "  12  "
                                  " bad value" +
                                      std::string(40, ' '),
                                  "x             "
                                  "    -5  " +
                                      m_field + " : v1",
                                  "x             "
                                  "     7  " +
                                      m_field + " : v2",
                                  "x             "
                                  "     7  " +
                                      m_field + " :  : v2",
                                  "x             "
                                  "     7  " +
                                      m_field + " : -42 : side",
                                  "a_unit_name_of_20_ch  12345  " + std::string(60, 'M') + " : v",
                              }));
  // A log without a file writes its lines to standard output when it ends, so they are dropped
  // here.
  log.Discard_lines();
}

// A heading waits for the next warning, and a later heading replaces the waiting one. Two warnings
// therefore give four lines: the second heading, the two warnings, and the empty line that level 2
// adds. The last heading has no warning after it and does not show up.
TEST(Warning_line, LevelTwoClosesAGroupAndHeadingsPrecedeTheNextLine) {
  Warning log;
  log.Set_Heading(" ---------------  Compare 回目 : 1");
  log.Set_Heading(" ---------------  Compare 回目 : 2");
  log.Put_Warning(1, "u", 1, "first", kNo_value, kNo_value);
  log.Put_Warning(2, "u", 2, "second", kNo_value, kNo_value);
  log.Set_Heading("never written");
  const Strings lines = log.Line_texts();
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], " ---------------  Compare 回目 : 2");
  EXPECT_EQ(lines[1], "u                  1  first" + std::string(45, ' '));
  EXPECT_EQ(lines[2], "u                  2  second" + std::string(44, ' '));
  EXPECT_EQ(lines[3], "");
  log.Discard_lines();
}

// Reset() lets go of the first file, which stays as empty as it was when named, and drops both the
// collected line and the waiting heading. The second file thus holds only the warning put after
// the reset, and it alone is opened.
TEST_F(Warning_files, ResetForgetsLinesHeadingAndFileAndWritesNothing) {
  const std::string first = dir + "first.txt";
  const std::string second = dir + "second.txt";
  testing::internal::CaptureStdout();
  {
    Warning log;
    log.Set_Warning_File(1, first);
    log.Set_Heading("heading");
    log.Put_Warning(1, "u", 1, "m", kNo_value, kNo_value);
    log.Set_Heading("pending heading");
    log.Reset();
    EXPECT_EQ(log.Line_texts(), Strings{});
    // The same record file opens again, so a next run can name its own file.
    log.Set_Warning_File(1, second);
    log.Put_Warning(1, "u", 2, "n", kNo_value, kNo_value);
  }
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(Read_file(first), "");
  EXPECT_EQ(Read_file(second),
            kList_head + "u                  2  n" + std::string(49, ' ') + "\n");
  EXPECT_EQ(Opened(), second + "\n");
}

// A level or kind outside the known codes ends the process with exit code 2 and shows the code on
// standard error. Standard input comes from /dev/null so that a read meets its end at once instead
// of waiting for a key.
TEST(Warning_fatal, UnknownLevelOrKind) {
  EXPECT_EXIT(
      {
        std::freopen("/dev/null", "r", stdin);
        warning_log.Put_Warning(3, "u", 1, "m", kNo_value, kNo_value);
      },
      ::testing::ExitedWithCode(2), "Warning para 1 .*  lk_1_function : 3");
  EXPECT_EXIT(
      {
        std::freopen("/dev/null", "r", stdin);
        warning_log.Set_Warning_File(0, "x");
      },
      ::testing::ExitedWithCode(2), "Warning para 1 .*  lk_1_function : 0");
}

// The empty line of a level-2 warning is written as one space, hence the "\n \n" at the end.
TEST_F(Warning_files, WithoutAFileTheListGoesToStandardOutput) {
  testing::internal::CaptureStdout();
  {
    Warning log;
    log.Put_Warning(2, "u", 3, "m", "v", kNo_value);
  }
  const std::string line = "u                  3  m" + std::string(49, ' ') + " : v";
  EXPECT_EQ(testing::internal::GetCapturedStdout(), kList_head + line + "\n \n");
  EXPECT_EQ(Opened(), "<none>");
}

// The name has spaces and more than 200 characters, so a name that was cut or split on its way to
// the file or the launcher would be noticed.
TEST_F(Warning_files, NamedFileGetsTheListAndIsOpenedForTheUser) {
  const std::string name = dir + "warn file " + std::string(200, 'w') + ".txt";
  testing::internal::CaptureStdout();
  {
    Warning log;
    log.Set_Warning_File(1, name);
    log.Put_Warning(1, "u", 3, "m", kNo_value, kNo_value);
    log.Put_Warning(1, "u", 4, "n", kNo_value, kNo_value);
    EXPECT_EQ(Read_file(name), "") << "nothing is written while the program runs";
  }
  const std::string traces = testing::internal::GetCapturedStdout();
  const std::string pad(49, ' ');
  EXPECT_EQ(Read_file(name), kList_head + "u                  3  m" + pad + "\n" +
                                 "u                  4  n" + pad + "\n");
  // The count is of written lines: the list head and two level-1 warnings make 3.
  EXPECT_NE(traces.find(" File Close :                 " + name + " cnt_out : 3"),
            std::string::npos)
      << traces;
  EXPECT_EQ(Opened(), name + "\n");
}

// Naming the file creates it at once, but a waiting heading does not count as a warning: neither
// the heading nor the list head is written.
TEST_F(Warning_files, NamedFileWithoutWarningsStaysEmptyAndIsNotOpened) {
  const std::string name = dir + "warn.txt";
  testing::internal::CaptureStdout();
  {
    Warning log;
    log.Set_Warning_File(1, name);
    log.Set_Heading("a heading alone is never written");
  }
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(Exists(name));
  EXPECT_EQ(Read_file(name), "");
  EXPECT_EQ(Opened(), "<none>");
}

// The process-wide log writes at process end, however the process ends.
TEST_F(Warning_files, TheProcessLogIsWrittenAtExitWithEveryExitCode) {
  // Each child opens "stdout" for writing anew, which empties it, so every round sees its own list
  // only. The code -1 needs a constant of its own because a POSIX parent gets just the low eight
  // bits of an exit status.
  for (const int code : {0, 2, 99, -1}) {
    Expect_child_exit(
        [code] {
          warning_log.Put_Warning(2, "u", 1, "m", kNo_value, kNo_value);
          std::exit(code);
        },
        code == -1 ? kExit_minus_one : code);
    EXPECT_EQ(Read_file(dir + "stdout"),
              kList_head + "u                  1  m" + std::string(49, ' ') + "\n \n")
        << "exit code " << code;
  }
  EXPECT_EQ(Opened(), "<none>");
}

// The fatal exit passes through the end of the process-wide log as well, so the warnings that led
// up to the error are not lost.
TEST_F(Warning_files, AfterAFatalDiagnosticTheFileIsStillWrittenAndOpened) {
  const std::string name = dir + "warn.txt";
  Expect_child_exit(
      [&name] {
        warning_log.Set_Warning_File(1, name);
        warning_log.Put_Warning(2, "u", 1, "m", "v", kNo_value);
        (Fatal(kUnit_common, 1) << " boom").Pause_exit();
      },
      2);
  EXPECT_EQ(Read_file(name),
            kList_head + "u                  1  m" + std::string(49, ' ') + " : v\n \n");
  EXPECT_EQ(Opened(), name + "\n");
}

// The warning is put first, so lines are waiting when naming the file fails for want of its
// directory. The process then ends with code 2, and the launcher must not be given a file that was
// never created.
TEST_F(Warning_files, AWarningFileThatCannotBeCreatedIsNeverOpened) {
  const std::string name = dir + "missing/warn.txt";
  Expect_child_exit(
      [&name] {
        warning_log.Put_Warning(2, "u", 1, "m", kNo_value, kNo_value);
        warning_log.Set_Warning_File(1, name);
      },
      2);
  EXPECT_EQ(Opened(), "<none>");
}

}  // namespace
