// The working memory of the character-level comparison of one record pair,
// as the writer of a result body counts it before it hands the pair to the
// pair pool (compare/result_lines.cc): the comparisons in flight on every
// thread together stay within a budget of this memory, so that more threads
// never take much more memory than one.
//
// Nearly all of it grows with the bytes of the two records: per byte, a
// character-table entry and its slot, an entry of an index table, the
// alignment's code of the entry, and when the alignment leaves out entries
// whose code the other side lacks, the kept entry's position, code and table
// entry and its share of the set of codes (at most four slots per entry);
// then a copy of the text for the comparison, a flag of its double-byte
// characters, and the text and its printable copy in the record line.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/wk_char.h"
#include "containers/t_array.h"

inline constexpr std::size_t kChar_compare_bytes_per_byte =
    T_Array<Wk_Char>::kSlot_bytes + sizeof(Wk_Char) + sizeof(int32_t) + sizeof(uint32_t) +
    3 * sizeof(uint32_t) + 4 * sizeof(uint32_t) + 4;

// The working memory of the pairs in flight, from their comparison's start
// to their line's end, beyond which the writer waits (unless only one pair is
// in flight); a pair that needs half of it or more runs alone.
inline constexpr std::size_t kComparison_memory_budget = std::size_t{256} << 20;

constexpr std::size_t Char_compare_memory(std::size_t old_bytes, std::size_t new_bytes) {
  return (old_bytes + new_bytes) * kChar_compare_bytes_per_byte;
}
