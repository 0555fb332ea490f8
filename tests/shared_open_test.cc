// Files opened with every sharing right can be removed while they are open,
// as an interrupt removes a temporary file that is still being written.
// Windows only: POSIX removes open files anyway.
#ifdef _WIN32

#include "platform/shared_open.h"

#include <io.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

std::filesystem::path Scratch_file(const std::string& name) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / name;
  std::ofstream(path) << "x\n";
  return path;
}

TEST(SharedOpen, EachWayOfOpeningLetsTheFileBeRemovedWhileOpen) {
  const Shared_open ways[] = {Shared_open::read, Shared_open::write_new, Shared_open::append,
                              Shared_open::update};
  for (const Shared_open way : ways) {
    const std::filesystem::path path =
        Scratch_file("vergla_shared_open_" + std::to_string(static_cast<int>(way)));
    const int descriptor = Open_shared_descriptor(path, way);
    ASSERT_GE(descriptor, 0) << static_cast<int>(way);
    std::error_code error;
    EXPECT_TRUE(std::filesystem::remove(path, error)) << static_cast<int>(way) << error.message();
    _close(descriptor);
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

// What the shared opening is for: the C run-time's own opening refuses it.
TEST(SharedOpen, AFileTheRunTimeOpenedCannotBeRemovedWhileOpen) {
  const std::filesystem::path path = Scratch_file("vergla_shared_open_runtime");
  std::FILE* file = _wfopen(path.c_str(), L"r+b");
  ASSERT_NE(file, nullptr);
  std::error_code error;
  EXPECT_FALSE(std::filesystem::remove(path, error));
  std::fclose(file);
  std::filesystem::remove(path);
}

TEST(SharedOpen, AMissingFileIsNotCreatedForReadingOrUpdating) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() / "vergla_no_such";
  std::filesystem::remove(path);
  EXPECT_EQ(Open_shared_descriptor(path, Shared_open::read), -1);
  EXPECT_EQ(Open_shared_descriptor(path, Shared_open::update), -1);
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

#endif
