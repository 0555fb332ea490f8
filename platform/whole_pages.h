// The whole pages of a range of bytes inside a known area: what the givers-
// back of input pages (platform/mapped_file, platform/input_area) hand to the
// system, which takes whole pages only.
#pragma once

#include <cstddef>
#include <cstdint>

struct Whole_pages {
  void* first = nullptr;
  std::size_t length = 0;  // 0: none
};

// The pages of `page` bytes wholly inside the `length` bytes at `begin`, when
// those lie inside the `area_size` bytes at `area`; none otherwise. Only
// whole pages: the bytes just before or after the range may still be in use.
inline Whole_pages Whole_pages_inside(const char* area, std::size_t area_size, const char* begin,
                                      std::size_t length, std::size_t page) {
  const auto from = reinterpret_cast<uintptr_t>(begin);
  const auto area_begin = reinterpret_cast<uintptr_t>(area);
  if (from < area_begin || length > area_size || from - area_begin > area_size - length) return {};
  const uintptr_t first = (from + page - 1) / page * page;
  const uintptr_t end = (from + length) / page * page;
  if (end <= first) return {};
  return {reinterpret_cast<void*>(first), static_cast<std::size_t>(end - first)};
}
