#include "platform/input_area.h"

#include <new>

#ifdef _WIN32

#include <windows.h>

#include "platform/parallel_parts.h"
#include "platform/thread_lock.h"
#include "platform/whole_pages.h"

#include <mutex>
#include <vector>

namespace {

// The pages a thread makes at least when the first pages of an area are
// made on several threads (4 MiB of pages of 4 KiB, some 2 ms of faults
// under wine): fewer are not worth the start of a thread.
constexpr int64_t kPages_per_part = 1024;

struct Area {
  const char* begin;
  std::size_t size;
};

// The areas in use. Few at once: two per block being compared.
Thread_lock areas_lock;
std::vector<Area> areas;

struct Area_release {
  void operator()(char* begin) const {
    {
      const std::lock_guard<Thread_lock> hold(areas_lock);
      for (auto k = areas.begin(); k != areas.end(); ++k) {
        if (k->begin == begin) {
          areas.erase(k);
          break;
        }
      }
    }
    VirtualFree(begin, 0, MEM_RELEASE);
  }
};

}  // namespace

std::shared_ptr<char[]> New_input_area(std::size_t size) {
  void* memory =
      VirtualAlloc(nullptr, size > 0 ? size : 1, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
  if (memory == nullptr) return nullptr;
  char* begin = static_cast<char*>(memory);
  try {
    const std::lock_guard<Thread_lock> hold(areas_lock);
    areas.push_back(Area{begin, size});
  } catch (const std::bad_alloc&) {
    VirtualFree(memory, 0, MEM_RELEASE);
    return nullptr;
  }
  return std::shared_ptr<char[]>(begin, Area_release{});
}

void Prepare_read_area(char* area, std::size_t size) {
  static const std::size_t page = [] {
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    return static_cast<std::size_t>(system.dwPageSize);
  }();
  // The system makes the pages of parts apart side by side: for the input
  // of a large pair, tens of thousands of faults that one thread takes in
  // turn before anything of the files is read.
  const int64_t pages = static_cast<int64_t>((size + page - 1) / page);
  const int parts = Parts_for(pages, kPages_per_part);
  Run_parts(parts, [&](int part) {
    volatile char* const bytes = area;
    const int64_t end = Part_begin(pages, parts, part + 1);
    for (int64_t k = Part_begin(pages, parts, part); k < end; ++k) {
      bytes[static_cast<std::size_t>(k) * page] = 0;
    }
  });
}

void Release_input_area_pages(const char* begin, std::size_t length) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  const std::lock_guard<Thread_lock> hold(areas_lock);
  for (const Area& area : areas) {
    const Whole_pages pages =
        Whole_pages_inside(area.begin, area.size, begin, length, system.dwPageSize);
    if (pages.length > 0) VirtualFree(pages.first, pages.length, MEM_DECOMMIT);
  }
}

#else

std::shared_ptr<char[]> New_input_area(std::size_t size) {
  char* begin = new (std::nothrow) char[size > 0 ? size : 1];
  if (begin == nullptr) return nullptr;
  return std::shared_ptr<char[]>(begin);
}

void Prepare_read_area(char*, std::size_t) {}

void Release_input_area_pages(const char*, std::size_t) {}

#endif
