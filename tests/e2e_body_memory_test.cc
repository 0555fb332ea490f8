// End-to-end: a result body kept in memory (VERGLA_BODY_MEMORY sets the
// budget) gives the same files as one copied back from the temporary file:
// bodies below, at and just above the budget, with line ranges, a positional
// and an edit-script block.
#include <string>

#include <gtest/gtest.h>

#include "tests/e2e_harness.h"
#include "tests/host_support.h"

namespace {

using e2e::Folder;

const char* const kOutputs[] = {"R0.dat",        "R1.dat",   "R2-1.dat", "R2-2.dat",
                                "Rtempfile.dat", "Pass.dat", "Debug.dat"};

void Write_blocks(const Folder& folder) {
  folder.Write("envdef2.dat",
               "NAME_FILE_COMPARE\tlist.txt\nNAME_FILE_OUTPUT_COMPARE\tR\nFILE_INFO1_WARNING_FILE\t"
               "w.txt\n");
  std::string old_text;
  std::string new_text;
  for (int i = 0; i < 300; ++i) {
    old_text += "line " + std::to_string(i) + "\n";
    new_text += (i % 7 == 3 ? "changed " : "line ") + std::to_string(i) + "\n";
  }
  folder.Write("old.txt", old_text);
  folder.Write("new.txt", new_text);
  folder.Write("list.txt",
               "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t3\n/*\n"
               "NAME_FILE_OLD_COMPARE\told.txt\nNAME_FILE_NEW_COMPARE\tnew.txt\n"
               "SW_KIND_COMPARE_FILE\t1\nRANGE_OLD_NEW\t1\t100\t1\t100\n"
               "RANGE_OLD_NEW\t150\t0\t150\t0\n/*\n");
}

TEST(E2eBodyMemory, AKeptBodyGivesTheSameFilesAsACopiedOne) {
  Folder reference;
  Write_blocks(reference);
  ASSERT_EQ(reference.Run().exit_code, 0);
  // The last body written is the last range's; the first block's is larger.
  const std::size_t last_body = reference.Read("Rtempfile.dat").size();
  ASSERT_GT(last_body, 1000u);
  for (const std::size_t budget : {std::size_t{0}, last_body - 1, last_body, last_body + 1}) {
    Folder folder;
    Write_blocks(folder);
    folder.environment = {{"VERGLA_BODY_MEMORY", std::to_string(budget)}};
    const e2e::Run_result run = folder.Run();
    ASSERT_EQ(run.exit_code, 0) << budget << run.err;
    for (const char* name : kOutputs) {
      EXPECT_EQ(e2e::Without_times(folder.Read(name)), e2e::Without_times(reference.Read(name)))
          << budget << " " << name;
      EXPECT_TRUE(Ends_each_line_once(Read_file(folder.Path(name)))) << budget << " " << name;
    }
  }
}

}  // namespace
