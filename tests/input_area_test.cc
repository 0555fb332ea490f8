// Input areas: the pages given back are the whole pages inside the range
// (on Windows they are no longer committed), the bytes around them stay, and
// memory that is not an input area is never touched. Preparing an area for
// its reads, in parts on several threads when it is large, touches nothing
// outside it and only the first byte of each of its pages.
#include "platform/input_area.h"

#ifdef _WIN32
#include <windows.h>
#endif

#include <cstring>
#include <memory>

#include <gtest/gtest.h>

namespace {

constexpr std::size_t kSize = std::size_t{4} << 20;

TEST(Input_area, GivingBackKeepsTheBytesAroundTheWholePagesInside) {
  std::shared_ptr<char[]> area = New_input_area(kSize);
  ASSERT_TRUE(area);
  std::memset(area.get(), 'a', kSize);
  Release_input_area_pages(area.get() + 100, kSize - 200);
  for (std::size_t k : {std::size_t{0}, std::size_t{99}, std::size_t{100}, std::size_t{4095},
                        kSize - 4096, kSize - 101, kSize - 1}) {
    EXPECT_EQ(area[k], 'a') << k;
  }
#ifdef _WIN32
  MEMORY_BASIC_INFORMATION page{};
  ASSERT_NE(VirtualQuery(area.get() + kSize / 2, &page, sizeof(page)), 0u);
  EXPECT_EQ(page.State, static_cast<DWORD>(MEM_RESERVE));
#endif
}

TEST(Input_area, MemoryThatIsNoInputAreaIsLetBe) {
  std::unique_ptr<char[]> heap(new char[kSize]);
  std::memset(heap.get(), 'x', kSize);
  Release_input_area_pages(heap.get(), kSize);
  EXPECT_EQ(heap[0], 'x');
  EXPECT_EQ(heap[kSize / 2], 'x');
  EXPECT_EQ(heap[kSize - 1], 'x');
}

TEST(Input_area, PreparingALargeAreaTouchesOnlyTheFirstByteOfEachOfItsPages) {
  // Large enough for several parts: 48 MiB and a part of a page, inside a
  // buffer with room after it.
  const std::size_t size = (std::size_t{48} << 20) + 123;
  std::unique_ptr<char[]> buffer(new char[size + 8192]);
  std::memset(buffer.get(), 'p', size + 8192);
  Prepare_read_area(buffer.get(), size);
#ifdef _WIN32
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::size_t page = system.dwPageSize;
#else
  const std::size_t page = 0;  // nothing is touched
#endif
  std::size_t touched = 0;
  for (std::size_t k = 0; k < size + 8192; ++k) {
    if (buffer[k] == 'p') continue;
    ASSERT_TRUE(page > 0 && k < size && k % page == 0 && buffer[k] == 0) << k;
    ++touched;
  }
  EXPECT_EQ(touched, page > 0 ? (size + page - 1) / page : 0);
}

}  // namespace
