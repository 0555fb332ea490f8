// How much working memory an alignment keeps for the next one.
//
// The record alignment of a block and the many character alignments of its
// record pairs reuse their buffers (the edit script's store, the reduction's
// tables, the text codes of T_Compare), so that aligning short sequences
// allocates nothing once the buffers have grown. A buffer that grew past
// kKept_entries entries for one long alignment is freed when it ends.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr std::size_t kKept_entries = std::size_t{1} << 16;

// True when a buffer of `entries` entries is not kept.
constexpr bool Too_large_to_keep(std::int64_t entries) {
  return entries > static_cast<std::int64_t>(kKept_entries);
}

// Frees the storage of a vector that is not kept.
template <class Vector>
void Release_if_large(Vector& vector) {
  if (vector.capacity() > kKept_entries) Vector().swap(vector);
}
