// Pages of a mapped input given back: they stop counting in the program's
// memory, their bytes read the same afterwards, and memory that is not a
// mapped input is never touched.
#include "platform/mapped_file.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "tests/host_support.h"

namespace {

#ifdef __linux__
// The resident kilobytes of the mapping that starts at `begin`.
long Resident_kb(const char* begin) {
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool in_mapping = false;
  while (std::getline(maps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2 && line.find("-") < line.find(' ')) {
      in_mapping = from == reinterpret_cast<unsigned long>(begin);
    } else if (in_mapping && line.rfind("Rss:", 0) == 0) {
      return std::stol(line.substr(4));
    }
  }
  return -1;
}

void No_cut(const std::string&) {}

TEST(Mapped_file_test, GivenBackPagesLeaveTheMemoryAndReadTheSameAgain) {
  const std::string dir = Make_temp_dir();
  std::string text;
  for (int i = 0; text.size() < (4u << 20); ++i) text += "line " + std::to_string(i) + "\n";
  Write_file(dir + "/input.txt", text);
  std::shared_ptr<char[]> data;
  std::size_t size = 0;
  ASSERT_TRUE(Map_input_file(dir + "/input.txt", "input.txt", No_cut, data, size));
  ASSERT_EQ(size, text.size());
  const long before = Resident_kb(data.get());
  EXPECT_GE(before, 4000);
  // A range that starts and ends inside a page keeps those two pages.
  Release_mapped_pages(data.get() + 100, size - 200);
  EXPECT_LE(Resident_kb(data.get()), 8 + 4);
  EXPECT_TRUE(std::memcmp(data.get(), text.data(), size) == 0);
  EXPECT_GE(Resident_kb(data.get()), 4000);
}
#endif

TEST(Mapped_file_test, MemoryThatIsNoMappedInputIsLetBe) {
  const std::size_t size = std::size_t{4} << 20;
  std::unique_ptr<char[]> heap(new char[size]);
  std::memset(heap.get(), 'x', size);
  Release_mapped_pages(heap.get(), size);
  EXPECT_EQ(heap[0], 'x');
  EXPECT_EQ(heap[size / 2], 'x');
  EXPECT_EQ(heap[size - 1], 'x');
}

}  // namespace
