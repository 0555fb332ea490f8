// The run's temporary body while blocks are written in turn: the last
// complete own body (a file, or bytes kept) ends under the run's body name, a
// turn with none standing removes what is there, and the own bodies given up
// are removed.
#include "compare/deferred_body.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/file_basis.h"
#include "tests/host_support.h"

namespace {

namespace fs = std::filesystem;

TEST(Deferred_body_test, TheLastStandingBodyEndsUnderTheRunsBodyName) {
  const std::string dir = Make_temp_dir();
  const std::string body = dir + "/Rtempfile.dat";
  Write_file(body, "an earlier run's body");
  const std::string own[] = {dir + "/own1.tmp", dir + "/own2.tmp", dir + "/own3.tmp"};
  for (const std::string& name : own) {
    Write_file(name, name);
    File_Basis::Hold_as_temporary(name);
  }
  // Three turns, each followed by its body standing for the run's body.
  for (const std::string& name : own) {
    Begin_body_turn(body);
    Stand_for_body(name, body);
  }
  // The first turn removed the earlier body; the own bodies of the first two
  // turns are given up, and nothing was placed.
  EXPECT_FALSE(fs::exists(body));
  Remove_given_up_bodies();
  EXPECT_FALSE(fs::exists(own[0]));
  EXPECT_FALSE(fs::exists(own[1]));
  Place_standing_body();
  EXPECT_FALSE(fs::exists(own[2]));
  EXPECT_EQ(Read_file(body), own[2]);
  // None stands any more: a placement does nothing.
  Place_standing_body();
  EXPECT_EQ(Read_file(body), own[2]);
}

// Kept bytes stand for the run's body as an own file does: given up at the
// next turn with nothing written, written as the body when placed.
TEST(Deferred_body_test, KeptBytesStandForTheRunsBodyAsAFileDoes) {
  const std::string dir = Make_temp_dir();
  const std::string body = dir + "/Rtempfile.dat";
  const auto first = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"first\n"});
  const auto last = std::make_shared<const std::vector<std::string>>(
      std::vector<std::string>{"a\nb", "c\n", ""});
  Begin_body_turn(body);
  Stand_for_body(first, body);
  Begin_body_turn(body);
  EXPECT_FALSE(fs::exists(body));
  Stand_for_body(last, body);
  Place_standing_body();
  EXPECT_EQ(Read_text_file(body), "a\nbc\n");
  // A failed write leaves no part of the body behind.
  fs::remove(body);
  fs::create_directory(body);
  Stand_for_body(last, body);
  Place_standing_body_quietly();
  EXPECT_TRUE(fs::is_directory(body));
}

TEST(Deferred_body_test, ATurnAfterAPlacementRemovesThePlacedBody) {
  const std::string dir = Make_temp_dir();
  const std::string body = dir + "/Rtempfile.dat";
  const std::string own = dir + "/own.tmp";
  Write_file(own, "complete");
  File_Basis::Hold_as_temporary(own);
  Stand_for_body(own, body);
  Place_standing_body_quietly();
  EXPECT_EQ(Read_file(body), "complete");
  Begin_body_turn(body);
  EXPECT_FALSE(fs::exists(body));
}

TEST(Deferred_body_test, AQuietPlacementThatFailsLeavesBothNamesAsTheyStand) {
  const std::string dir = Make_temp_dir();
  const std::string body = dir + "/Rtempfile.dat";
  fs::create_directory(body);
  Write_file(body + "/inside", "");
  const std::string own = dir + "/own.tmp";
  Write_file(own, "complete");
  File_Basis::Hold_as_temporary(own);
  Stand_for_body(own, body);
  Place_standing_body_quietly();
  EXPECT_TRUE(fs::is_directory(body));
  EXPECT_EQ(Read_file(own), "complete");
  File_Basis::Remove_temporary(own);
  EXPECT_FALSE(fs::exists(own));
}

}  // namespace
