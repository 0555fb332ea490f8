// The record count bound that sizes the record arrays of a compared file.
#include <random>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "compare/compare_sub.h"
#include "compare/record_loader.h"
#include "tests/test_support.h"

namespace {

class Record_count_test : public ::testing::Test {
 protected:
  std::string Path(const std::string& bytes) {
    const std::string path = dir + "/f" + std::to_string(++files);
    Write_file(path, bytes);
    return path;
  }
  std::string dir = Make_temp_dir();
  int files = 0;
  Compare_Sub block;
};

struct Count_case {
  std::string bytes;
  int records;
};

TEST_F(Record_count_test, ATextFileCountsEveryLineEndTheReaderSeesPlusOne) {
  const std::vector<Count_case> cases = {
      {"", 1},    {"a", 1},       {"a\n", 2},      {"a\nb\nc\n", 4}, {"a\nb\nc", 3},  {"a\r\n", 2},
      {"a\r", 2}, {"a\r\r\n", 3}, {"\n\r\n\r", 4}, {"a\rb\rc", 3},   {"\r\n\r\n", 3}, {"\n\n", 3},
  };
  for (const Count_case& c : cases) {
    const std::string path = Path(c.bytes);
    EXPECT_EQ(block.Get_cnt_record(path), c.records) << ::testing::PrintToString(c.bytes);
    // The bound is exact: the loader yields as many records.
    EXPECT_EQ(Count_from_file(kLoad_text, 1, path, 0), c.records);
  }
}

// Line ends as the record reader sees them, one byte at a time.
int Reference_count(const std::string& bytes) {
  int ends = 0;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\n') ++ends;
    if (bytes[i] == '\r') {
      ++ends;
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    }
  }
  return ends + 1;
}

TEST_F(Record_count_test, LineEndsAcrossReadBuffersAreCountedOnce) {
  // Short lines of mixed line ends over several megabytes, so that CR LF pairs
  // fall across every buffer boundary a reader may use.
  std::mt19937 random(7);
  std::string bytes;
  while (bytes.size() < 3'000'000) {
    bytes.append(random() % 7, 'x');
    const unsigned pick = random() % 3;
    bytes += pick == 0 ? "\n" : pick == 1 ? "\r\n" : "\r";
  }
  for (std::size_t boundary : {std::size_t{1} << 16, std::size_t{1} << 18, std::size_t{1} << 20}) {
    bytes[boundary - 1] = '\r';
    bytes[boundary] = '\n';
  }
  const std::string path = Path(bytes);
  const int expected = Reference_count(bytes);
  EXPECT_EQ(block.Get_cnt_record(path), expected);
  EXPECT_EQ(Count_from_file(kLoad_text, 1, path, 0), expected);
}

TEST_F(Record_count_test, TheTextCountOpensAndClosesTheFileWithoutReadingRecords) {
  const std::string path = Path("a\nb\n");
  ::testing::internal::CaptureStdout();
  block.Get_cnt_record(path);
  const std::string console = ::testing::internal::GetCapturedStdout();
  EXPECT_THAT(console,
              Matches_with_line("  <templateV02> @LINE@ File Open :  IN TEXT       : " + path +
                                "  : compare : @LINE@\n" +
                                "  <templateV02> @LINE@ File Close :                 " + path +
                                " cnt_in : 0\n"));
}

TEST_F(Record_count_test, ABinaryFileCountsItsSizeOverTheRecordSizePlusOne) {
  block.sw_binary_file = 1;
  block.limit_size_record = 10;
  EXPECT_EQ(block.Get_cnt_record(Path(std::string(100, 'b'))), 11);
  EXPECT_EQ(block.Get_cnt_record(Path(std::string(99, 'b'))), 10);
  EXPECT_EQ(block.Get_cnt_record(Path("")), 1);
  // Line ends mean nothing in a binary file.
  EXPECT_EQ(block.Get_cnt_record(Path(std::string(25, '\n'))), 3);
  // A file that is not there leaves its report to the loader, which cannot open it.
  EXPECT_EQ(block.Get_cnt_record(dir + "/missing"), 1);
}

TEST_F(Record_count_test, ABinaryCountTracesNothing) {
  block.sw_binary_file = 1;
  block.limit_size_record = 4;
  const std::string path = Path("12345678");
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(block.Get_cnt_record(path), 3);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
}

}  // namespace
