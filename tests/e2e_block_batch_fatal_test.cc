// End to end: a fatal diagnostic in a block in the middle of a batch whose
// blocks are compared side by side ends the run as a run of one thread ends
// it: the blocks before it written whole, the fatal block's output up to its
// diagnostic, then the diagnostic and its exit code, nothing of any later
// block (no result file, no temporary file, no name in the pass file, no
// warning), and the run's temporary body as one thread leaves it.
#include <filesystem>
#include <map>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/host_support.h"

namespace {

using e2e::Folder;

constexpr int kBlocks = 12;
constexpr int kFatal_block = 6;

std::string Block(int k, const std::string& old_name) {
  return "NAME_FILE_OLD_COMPARE\t" + old_name + "\nNAME_FILE_NEW_COMPARE\tnew" + std::to_string(k) +
         ".txt\nSW_KIND_COMPARE_FILE\t3\n/*\n";
}

// Lines enough that the blocks after the fatal one are still being compared
// when it ends, each block's new file changed in a few places of its own.
std::string Lines(int changed_every) {
  std::string text;
  for (int i = 0; i < 4000; ++i) {
    text += "line " + std::to_string(i) + (i % changed_every == 0 ? " changed" : " as before");
    text += " and some more text to compare\n";
  }
  return text;
}

// How block kFatal_block ends the run.
enum class Fatal_kind { over_long_line, result_not_creatable };

std::map<std::string, std::string> Run_batch(Fatal_kind kind, int threads, int& exit_code) {
  Folder folder;
  folder.Write("envdef2.dat", e2e::kEnvdef);
  std::string list;
  for (int k = 1; k <= kBlocks; ++k) {
    folder.Write("new" + std::to_string(k) + ".txt", Lines(50 + k));
    const bool over_long = kind == Fatal_kind::over_long_line && k == kFatal_block;
    list += Block(k, over_long ? "long.txt" : "old.txt");
  }
  folder.Write("list.txt", list);
  folder.Write("old.txt", Lines(1 << 30));
  folder.Write("long.txt", "short\n" + std::string(100 * 299, 'q') + "\n");
  if (kind == Fatal_kind::result_not_creatable) {
    std::filesystem::create_directory(folder.Path("R" + std::to_string(kFatal_block) + ".dat"));
  }
  folder.environment = {{"VERGLA_THREADS", std::to_string(threads)}};
  exit_code = folder.Run().exit_code;

  std::map<std::string, std::string> outputs;
  for (const auto& entry : std::filesystem::directory_iterator(folder.work)) {
    outputs[entry.path().filename().string()] =
        entry.is_regular_file() ? e2e::Without_times(Read_file(entry.path())) : "<not a file>";
  }
  outputs["<standard output>"] = e2e::Without_times(Read_file(folder.root + "/stdout.txt"));
  // An address in a diagnostic differs from run to run.
  outputs["<standard error>"] = std::regex_replace(Read_file(folder.root + "/stderr.txt"),
                                                   std::regex("(0x)?[0-9a-fA-F]{6,}"), "#");
  return outputs;
}

TEST(E2eBlockBatchFatal, AFatalBlockInTheMiddleEndsTheRunAsOneThreadEndsIt) {
  for (const Fatal_kind kind : {Fatal_kind::over_long_line, Fatal_kind::result_not_creatable}) {
    SCOPED_TRACE(kind == Fatal_kind::over_long_line ? "over-long line" : "result not creatable");
    int one_exit_code = 0;
    const std::map<std::string, std::string> one = Run_batch(kind, 1, one_exit_code);
    EXPECT_EQ(one_exit_code, 2);
    EXPECT_EQ(one.at("<standard error>").substr(0, 3), "* <") << one.at("<standard error>");
    EXPECT_EQ(one.at("Pass.dat"), e2e::Without_times("R0.dat,R1.dat,R2.dat,R3.dat,R4.dat,R5.dat,"));
    EXPECT_EQ(one.count("R5.dat"), 1u);
    EXPECT_EQ(one.count("R7.dat"), 0u);
    for (const auto& [name, text] : one) {
      EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
    }

    for (const int threads : {2, 8}) {
      SCOPED_TRACE(std::to_string(threads) + " threads");
      int exit_code = 0;
      const std::map<std::string, std::string> other = Run_batch(kind, threads, exit_code);
      EXPECT_EQ(exit_code, one_exit_code);
      for (const auto& [name, text] : one) {
        const auto found = other.find(name);
        if (found == other.end()) {
          ADD_FAILURE() << "no " << name;
        } else if (found->second != text) {
          ADD_FAILURE() << name << " differs at " << e2e::Describe_difference(text, found->second);
        }
      }
      for (const auto& [name, text] : other) {
        if (one.count(name) == 0) ADD_FAILURE() << name << " added";
      }
    }
  }
}

}  // namespace
