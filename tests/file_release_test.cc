// Removing a file without waiting for its space: the name goes at once, what
// else names the file keeps it whole, and a result file put in place replaces
// the one before it the same way.
#include "platform/file_release.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/output_file.h"
#include "tests/host_support.h"

namespace {

// A released file's name is gone when the call returns; another link to it
// still reads its whole content; a name that is not there is not removed.
TEST(File_release_test, TheNameGoesAndOtherLinksKeepTheFile) {
  const std::string dir = Make_temp_dir("release_");
  const std::filesystem::path name = dir + "/body.dat";
  const std::filesystem::path other = dir + "/other.dat";
  const std::string content(3 << 20, 'b');
  Write_file(name, content);
  std::filesystem::create_hard_link(name, other);
  EXPECT_TRUE(Release_file(name));
  EXPECT_FALSE(std::filesystem::exists(name));
  EXPECT_TRUE(Read_file(other) == content);
  EXPECT_FALSE(Release_file(name));
  std::filesystem::remove_all(dir);
}

// A file moved into place replaces the file there (a link to the replaced
// file keeps the old content, so it was not written over), takes the place
// of a name that held nothing, and leaves nothing under the temporary name.
TEST(File_release_test, AFileMovedIntoPlaceReplacesTheOneBefore) {
  const std::string dir = Make_temp_dir("into_place_");
  const std::filesystem::path final_name = dir + "/R1.dat";
  const std::filesystem::path temporary = dir + "/R1.dat.tmp";
  const std::filesystem::path before = dir + "/before.dat";
  Write_file(final_name, "old result\n");
  std::filesystem::create_hard_link(final_name, before);
  for (const std::string content : {"new result\n", "newer result\n"}) {
    Write_file(temporary, content);
    std::string reason;
    ASSERT_TRUE(Move_into_place(temporary, final_name, reason)) << reason;
    EXPECT_EQ(Read_file(final_name), content);
    EXPECT_FALSE(std::filesystem::exists(temporary));
  }
  EXPECT_EQ(Read_file(before), "old result\n");
  std::filesystem::remove(final_name);
  Write_file(temporary, "first result\n");
  std::string reason;
  ASSERT_TRUE(Move_into_place(temporary, final_name, reason)) << reason;
  EXPECT_EQ(Read_file(final_name), "first result\n");
  EXPECT_FALSE(std::filesystem::exists(temporary));
  std::filesystem::remove_all(dir);
}

}  // namespace
