// End-to-end: outputs that cannot be written. Every write and close of every
// output is made to fail in turn (the failure seam, VERGLA_FAIL_OUTPUT), and
// the system's own failures are met: a file size limit, a full standard
// output. The first failure ends the run with exit code 2 and a diagnostic
// naming the file and the reason; no file under a result name is ever cut,
// and no summary claims what was not written. Also: inputs that are no files,
// and a run started with its standard streams closed.
#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#endif

namespace {

using e2e::Folder;
using e2e::Run_result;

const std::string kEnvdef_traced =
    "NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\tw.txt\n"
    "DEBUG_INFO\t=\t1\n";

std::string Block(const std::string& old_name, const std::string& new_name,
                  const std::string& extra = "") {
  return "NAME_FILE_OLD_COMPARE\t" + old_name + "\nNAME_FILE_NEW_COMPARE\t" + new_name +
         "\nSW_KIND_COMPARE_FILE\t3\n" + extra + "/*\n";
}

// The names the diagnostics of a failed output name, in order.
std::vector<std::string> Failed_outputs(const std::string& err) {
  const std::string head = " file : ";
  const std::string tail = " 書き込みエラー  ;  ";
  std::vector<std::string> names;
  for (const std::string& line : e2e::Split_lines(err)) {
    const auto end = line.find(tail);
    const auto begin = line.find(head);
    if (line.rfind("* <", 0) == 0 && end != std::string::npos && begin < end)
      names.push_back(line.substr(begin + head.size(), end - begin - head.size()));
  }
  return names;
}

const char* const kResult_names[] = {"R0.dat", "R1.dat", "R2.dat", "R3.dat"};

// Three blocks: equal files, files that differ, and a block in error (its
// warning goes to the warning file); trace point 1 writes to Debug.dat.
void Write_three_blocks(const Folder& folder) {
  folder.Write("envdef2.dat", kEnvdef_traced);
  folder.Write("list.txt", Block("same.txt", "same.txt") + Block("old.txt", "new.txt") +
                               Block("old.txt", "new.txt", "BOGUS\tx\n"));
  folder.Write("same.txt", "a\nb\n");
  folder.Write("old.txt", "a\nb\nc\n");
  folder.Write("new.txt", "a\nB\nc\nd\n");
}

TEST(E2eOutputFailure, EachFailingWriteOrCloseEndsTheRunAndLeavesNoCutResult) {
  Folder clean;
  Write_three_blocks(clean);
  ASSERT_EQ(clean.Run().exit_code, 0);

  std::set<std::string> failed;
  int runs = 0;
  for (int n = 1; n <= 200; ++n) {
    Folder folder;
    Write_three_blocks(folder);
    folder.environment = {{"VERGLA_FAIL_OUTPUT", std::to_string(n)}};
    const Run_result run = folder.Run();
    if (run.exit_code == 0) break;
    ++runs;
    EXPECT_EQ(run.exit_code, 2) << n << run.err;
    const std::vector<std::string> names = Failed_outputs(run.err);
    ASSERT_EQ(names.size(), 1u) << n << ": " << e2e::Readable(run.err);
    EXPECT_NE(run.err.find(" 書き込みエラー  ;  No space left on device\n"), std::string::npos)
        << n;
    failed.insert(names[0]);
    // Whatever stands under a result name is whole: this run's, as the clean
    // run wrote it. No temporary file is left.
    for (const char* name : kResult_names) {
      if (folder.Exists(name)) {
        EXPECT_EQ(e2e::Without_times(folder.Read(name)), e2e::Without_times(clean.Read(name)))
            << n << " " << name;
      }
      EXPECT_FALSE(folder.Exists(std::string(name) + ".tmp")) << n << " " << name;
    }
    // The summary exists only once every result file is in place.
    if (folder.Exists("R0.dat")) {
      for (const char* name : kResult_names) EXPECT_TRUE(folder.Exists(name)) << n << name;
    }
  }
  EXPECT_GT(runs, 10);
  for (const char* kind : {"Rtempfile.dat", "R1.dat", "R2.dat", "R3.dat", "R0.dat", "Pass.dat",
                           "Debug.dat", "w.txt", "標準出力"}) {
    EXPECT_EQ(failed.count(kind), 1u) << e2e::Readable(kind);
  }
}

#ifndef _WIN32
// A real limit: files may not grow past 64 KiB, and the limit's signal is
// ignored, so a write past it fails with "File too large".
TEST(E2eOutputFailure, AFileSizeLimitEndsTheRunWithTheSystemsReason) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  std::string old_text;
  std::string new_text;
  for (int i = 0; i < 4000; ++i) {
    old_text += "record " + std::to_string(i) + " of the old file\n";
    new_text += "record " + std::to_string(i) + (i % 3 == 0 ? " changed\n" : " of the old file\n");
  }
  folder.Write("list.txt", Block("same.txt", "same.txt") + Block("old.txt", "new.txt"));
  folder.Write("same.txt", "a\nb\n");
  folder.Write("old.txt", old_text);
  folder.Write("new.txt", new_text);

  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit limited = before;
  limited.rlim_cur = 64 * 1024;
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction was {};
  sigaction(SIGXFSZ, &ignore, &was);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const Run_result run = folder.Run();
  setrlimit(RLIMIT_FSIZE, &before);
  sigaction(SIGXFSZ, &was, nullptr);

  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.err.find(" 書き込みエラー  ;  File too large\n"), std::string::npos) << run.err;
  // The first block's result is whole; the second never appears, and no
  // summary says anything.
  EXPECT_NE(folder.Read("R1.dat").find("全部一致"), std::string::npos);
  EXPECT_FALSE(folder.Exists("R2.dat"));
  EXPECT_FALSE(folder.Exists("R0.dat"));
  EXPECT_FALSE(folder.Exists("R2.dat.tmp"));
}

// One block of two equal files.
void Write_one_block(const Folder& folder) {
  folder.Write("envdef2.dat", e2e::kEnvdef);
  folder.Write("list.txt", Block("same.txt", "same.txt"));
  folder.Write("same.txt", "a\n");
}

TEST(E2eOutputFailure, AFullStandardOutputEndsTheRun) {
  Folder folder;
  Write_one_block(folder);
  e2e::Process process = folder.Prepared();
  process.out_path = "/dev/full";
  EXPECT_EQ(e2e::Run_process(process), 2);
  const std::string err = Read_text_file(process.err_path);
  EXPECT_NE(err.find(" file : 標準出力 書き込みエラー  ;  No space left on device\n"),
            std::string::npos)
      << err;
  EXPECT_FALSE(folder.Exists("R0.dat"));
}

// Closed standard streams are filled with the null device: Debug.dat does not
// take the place of standard output and gets none of the console's text.
TEST(E2eOutputFailure, ClosedStandardStreamsDoNotBecomeOutputFiles) {
  Folder folder;
  Write_one_block(folder);
  e2e::Process process = folder.Prepared();
  process.out_path.clear();
  process.err_path.clear();
  EXPECT_EQ(e2e::Run_process(process), 0);
  EXPECT_EQ(folder.Read("Debug.dat"), "");
  EXPECT_EQ(folder.Read("Pass.dat"), "R0.dat,R1.dat,");
  EXPECT_NE(folder.Read("R1.dat").find("全部一致"), std::string::npos);
}

// A pipe, a device or a folder given as an input is refused without being
// opened (a pipe would wait for a writer, a device never end).
TEST(E2eOutputFailure, InputsThatAreNoFilesAreRefusedWithoutOpeningThem) {
  {
    Folder folder;
    ASSERT_EQ(mkfifo(folder.Path("envdef2.dat").c_str(), 0600), 0);
    e2e::Process process = folder.Prepared();
    process.time_limit_seconds = 20;
    EXPECT_EQ(e2e::Run_process(process), 2);
    const std::string err = Read_text_file(process.err_path);
    EXPECT_NE(err.find(" function : 1 file : envdef2.dat 通常のfileではない  vergla : "),
              std::string::npos)
        << err;
  }
  {
    Folder folder;
    folder.Write("envdef2.dat", e2e::kEnvdef);
    ASSERT_EQ(mkfifo(folder.Path("list.txt").c_str(), 0600), 0);
    const Run_result run = folder.Run();
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_NE(folder.Read("w.txt").find(" NAME_FILE_COMPARE 指定fileが通常のfileではない " +
                                        std::string(50 - 48, ' ') + " : list.txt\n"),
              std::string::npos)
        << e2e::Readable(folder.Read("w.txt"));
    EXPECT_FALSE(folder.Exists("R0.dat"));
  }
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  ASSERT_EQ(mkfifo(folder.Path("pipe").c_str(), 0600), 0);
  std::filesystem::create_directory(folder.Path("folder"));
  folder.Write("a.txt", "a\n");
  folder.Write("list.txt", Block("pipe", "a.txt") + Block("a.txt", "/dev/zero") +
                               Block("folder", "a.txt") + Block("a.txt", "a.txt"));
  const Run_result run = folder.Run();
  EXPECT_EQ(run.exit_code, 0);
  const std::string warnings = folder.Read("w.txt");
  for (const char* expected : {" NAME_FILE_OLD_COMPARE : 通常のfileではない        : pipe\n",
                               " NAME_FILE_NEW_COMPARE : 通常のfileではない        : /dev/zero\n",
                               " NAME_FILE_OLD_COMPARE : 通常のfileではない        : folder\n"}) {
    EXPECT_NE(warnings.find(expected), std::string::npos)
        << e2e::Readable(expected) << e2e::Readable(warnings);
  }
  EXPECT_NE(folder.Read("R0.dat").find("compare cnt :  4  match cnt   :  1  unmatch cnt   :  0  "
                                       "error cnt   :  3"),
            std::string::npos)
      << e2e::Readable(folder.Read("R0.dat"));
}
#endif

}  // namespace
