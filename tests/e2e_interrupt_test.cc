// End-to-end: a run killed while it writes. Killed at random points (SIGKILL,
// which nothing can catch, and SIGTERM, which removes the run's temporary
// files), a run leaves under every result name either nothing or a whole file,
// the one a run that is not killed writes; a summary only when every result
// file is in place; and the same run started again gives the whole run's
// output. So does a run killed while it replaces the files of a run before.
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"

#ifndef _WIN32
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace {

using e2e::Folder;

constexpr int kBlocks = 12;

std::string Result_name(int block) { return "R" + std::to_string(block) + ".dat"; }

// Blocks of files that differ here and there, large enough that a run lasts a
// while and writes every result through its temporary files.
void Write_large_run(const Folder& folder) {
  folder.Write("envdef2.dat", e2e::kEnvdef);
  std::string list;
  for (int block = 1; block <= kBlocks; ++block) {
    std::string old_text;
    std::string new_text;
    for (int i = 0; i < 5000; ++i) {
      const std::string line = "block " + std::to_string(block) + " record " + std::to_string(i);
      old_text += line + " as it was in the old file\n";
      new_text +=
          line + (i % 7 == block ? " changed in the new one\n" : " as it was in the old file\n");
    }
    const std::string name = std::to_string(block);
    folder.Write("old" + name + ".txt", old_text);
    folder.Write("new" + name + ".txt", new_text);
    list += "NAME_FILE_OLD_COMPARE\told" + name + ".txt\nNAME_FILE_NEW_COMPARE\tnew" + name +
            ".txt\nSW_KIND_COMPARE_FILE\t3\n/*\n";
  }
  folder.Write("list.txt", list);
}

// Every file under a result name is the whole run's; a summary only beside
// all of them.
void Expect_only_whole_results(const Folder& folder, const Folder& whole, int round) {
  for (int block = 0; block <= kBlocks; ++block) {
    const std::string name = Result_name(block);
    if (!folder.Exists(name)) continue;
    EXPECT_EQ(e2e::Without_times(folder.Read(name)), e2e::Without_times(whole.Read(name)))
        << "round " << round << " " << name;
  }
  if (folder.Exists(Result_name(0))) {
    for (int block = 1; block <= kBlocks; ++block)
      EXPECT_TRUE(folder.Exists(Result_name(block))) << "round " << round << " " << block;
  }
}

// Microseconds of a monotonic clock (<chrono> has texts code page 932 lacks).
long long Now_microseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}

bool Any_temporary_result(const Folder& folder) {
  for (int block = 0; block <= kBlocks; ++block)
    if (folder.Exists(Result_name(block) + ".tmp")) return true;
  return false;
}

TEST(E2eInterrupt, AKilledRunLeavesOnlyWholeResultsAndARunAgainCompletesThem) {
  Folder whole;
  Write_large_run(whole);
  const long long start = Now_microseconds();
  ASSERT_EQ(whole.Run().exit_code, 0);
  const long long run_time = Now_microseconds() - start;

  std::random_device seed_source;
  const unsigned seed = seed_source();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long long> moment(0, run_time);

  for (int round = 0; round < 10; ++round) {
    Folder folder;
    Write_large_run(folder);
    // Half the rounds replace the files of a whole run made before.
    if (round % 4 >= 2) {
      ASSERT_EQ(folder.Run().exit_code, 0) << "round " << round;
    }
    const bool terminate = round % 2 == 1;
    const pid_t pid = e2e::Start_process(folder.Prepared());
    ASSERT_NE(pid, 0);
    usleep(static_cast<useconds_t>(moment(random)));
    kill(pid, terminate ? SIGTERM : SIGKILL);
    e2e::Wait_for_process(pid, 60);
    Expect_only_whole_results(folder, whole, round);
    // A terminated run removes its temporary files; a killed one cannot.
    if (terminate) {
      EXPECT_FALSE(Any_temporary_result(folder)) << "round " << round;
    }
    // Run again, the run completes what the killed one left.
    EXPECT_EQ(folder.Run().exit_code, 0) << "round " << round;
    for (int block = 0; block <= kBlocks; ++block) {
      const std::string name = Result_name(block);
      EXPECT_EQ(e2e::Without_times(folder.Read(name)), e2e::Without_times(whole.Read(name)))
          << "round " << round << " " << name;
    }
    EXPECT_FALSE(Any_temporary_result(folder)) << "round " << round;
    EXPECT_EQ(folder.Read("Pass.dat"), whole.Read("Pass.dat")) << "round " << round;
  }
}

}  // namespace
#endif
