#include "align/sed_reduction.h"

#include <bit>
#include <cstring>
#include <new>

#include "align/kept_buffers.h"
#include "base/allocation.h"
#include "base/diagnostics.h"
#include "platform/parallel_parts.h"

namespace {

template <class Vector>
void Resize(Vector& vector, std::size_t count) {
  try {
    vector.resize(count);
  } catch (const std::bad_alloc&) {
    Memory_failure(kUnit_array, __LINE__, count * sizeof(vector[0]));
  }
}

uint32_t Slot_of(uint32_t code, int shift) {
  return static_cast<uint32_t>((uint64_t{code} * 0x9E3779B97F4A7C15ull) >> shift);
}

// How many codes ahead the set loops ask for their slot: the set of a large
// alignment is far larger than the caches, and each code lands on a slot of
// its own.
constexpr int32_t kAhead = 16;

// The smallest part of a look-up loop worth a thread of its own.
constexpr int64_t kCodes_per_part = int64_t{1} << 18;

// The set of `count` codes in `set` (a power of two of slots, at most half
// full, slot value code + 1 so that 0 stays free; code 0xFFFFFFFF, which has
// no such value, is noted in *has_top).
int Fill_set(const uint32_t* codes, int32_t count, std::vector<uint32_t>& set, bool* has_top) {
  const uint64_t wanted = std::bit_ceil(2 * static_cast<uint64_t>(count) + 2);
  Resize(set, 0);
  Resize(set, static_cast<std::size_t>(wanted));
  const int shift = 64 - std::countr_zero(wanted);
  const uint32_t mask = static_cast<uint32_t>(wanted - 1);
  *has_top = false;
  for (int32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&set[Slot_of(codes[i + kAhead], shift)], 1);
    const uint32_t code = codes[i];
    if (code == 0xFFFFFFFFu) {
      *has_top = true;
      continue;
    }
    uint32_t slot = Slot_of(code, shift);
    while (set[slot] != 0 && set[slot] != code + 1) slot = (slot + 1) & mask;
    set[slot] = code + 1;
  }
  return shift;
}

bool In_set(uint32_t code, const std::vector<uint32_t>& set, int shift, bool has_top) {
  if (code == 0xFFFFFFFFu) return has_top;
  const uint32_t mask = static_cast<uint32_t>(set.size() - 1);
  for (uint32_t slot = Slot_of(code, shift);; slot = (slot + 1) & mask) {
    if (set[slot] == code + 1) return true;
    if (set[slot] == 0) return false;
  }
}

// Keeps, in order, the codes of codes[begin, end) that are in the set at the
// front of that stretch, with their positions in positions[begin, ...);
// returns how many.
int32_t Keep_in_stretch(uint32_t* codes, int32_t begin, int32_t end,
                        const std::vector<uint32_t>& set, int shift, bool has_top,
                        int32_t* positions) {
  int32_t kept = begin;
  for (int32_t i = begin; i < end; ++i) {
    if (i + kAhead < end) __builtin_prefetch(&set[Slot_of(codes[i + kAhead], shift)]);
    if (!In_set(codes[i], set, shift, has_top)) continue;
    positions[kept] = i;
    codes[kept++] = codes[i];
  }
  return kept - begin;
}

// Keeps, in order and in place, the `count` codes that are found in the set
// of `others`, and the position of each in `positions` (room for `count`);
// returns how many. Large tables are looked up in parts side by side, each
// keeping its codes at the front of its own stretch; the stretches are then
// moved together.
int32_t Keep_present(uint32_t* codes, int32_t count, const uint32_t* others, int32_t other_count,
                     std::vector<uint32_t>& set, int32_t* positions) {
  bool has_top;
  const int shift = Fill_set(others, other_count, set, &has_top);
  const int parts = Parts_for(count, kCodes_per_part);
  if (parts == 1) return Keep_in_stretch(codes, 0, count, set, shift, has_top, positions);
  const auto begin_of = [&](int part) {
    return static_cast<int32_t>(Part_begin(count, parts, part));
  };
  std::vector<int32_t> kept_in_part(static_cast<std::size_t>(parts), 0);
  Run_parts(parts, [&](int part) {
    kept_in_part[static_cast<std::size_t>(part)] =
        Keep_in_stretch(codes, begin_of(part), begin_of(part + 1), set, shift, has_top, positions);
  });
  int32_t kept = 0;
  for (int part = 0; part < parts; ++part) {
    const auto in_part = static_cast<std::size_t>(kept_in_part[static_cast<std::size_t>(part)]);
    std::memmove(codes + kept, codes + begin_of(part), sizeof(uint32_t) * in_part);
    std::memmove(positions + kept, positions + begin_of(part), sizeof(int32_t) * in_part);
    kept += static_cast<int32_t>(in_part);
  }
  return kept;
}

}  // namespace

void Sed_reduction::Build(uint32_t* old_codes, int32_t n, uint32_t* new_codes, int32_t m) {
  n_ = n;
  m_ = m;
  old_codes_ = old_codes;
  new_codes_ = new_codes;
  kept_old_n_ = Keep_present(old_codes, n, new_codes, m, set_, old_positions_.Room(n));
  // A new code occurs among the old codes exactly when it occurs among the
  // kept ones: an old element with that code has an equal code on the new
  // side, so it was kept. The smaller set gives the same answer.
  kept_new_n_ = Keep_present(new_codes, m, old_codes, kept_old_n_, set_, new_positions_.Room(m));
  // The set is needed no more; a large one goes before the search.
  Release_if_large(set_);
}

int32_t* Sed_reduction::Positions::Room(int32_t count) {
  const auto wanted = static_cast<std::size_t>(count > 0 ? count : 1);
  if (capacity_ < wanted) {
    entries_.reset();
    capacity_ = 0;
    // Not filled: only the entries that are written take memory.
    entries_.reset(New_array_or_fatal<int32_t>(kUnit_array, __LINE__, wanted));
    capacity_ = wanted;
  }
  return entries_.get();
}

void Sed_reduction::Positions::Release() {
  if (!Too_large_to_keep(static_cast<int64_t>(capacity_))) return;
  entries_.reset();
  capacity_ = 0;
}

int32_t* Sed_reduction::Start_table() {
  Resize(table_, static_cast<std::size_t>(kept_old_n_));
  std::fill(table_.begin(), table_.end(), -2);
  return table_.data();
}

bool Sed_reduction::Is_one_negative_fill(const int32_t* table, int32_t n, int32_t* fill) {
  if (n <= 0 || table[0] >= 0) return false;
  *fill = table[0];
  for (int32_t i = 1; i < n; ++i) {
    if (table[i] != *fill) return false;
  }
  return true;
}

// Entry i of the front (kept element i, i < kept_old_n_) moves to the old
// position p of that element, where p >= i, going from the last kept element
// down: every entry above i has been read by then, and entries below i are
// never a destination of an element at or above i, so nothing is overwritten
// before it is read. Every entry read is set back to the fill first; the front
// held the fill where the search matched nothing, and so does the rest.
void Sed_reduction::Spread_in_place(int32_t* table, int32_t fill) const {
  const int32_t* old_positions = Old_positions();
  const int32_t* new_positions = New_positions();
  for (int32_t i = kept_old_n_ - 1; i >= 0; --i) {
    const int32_t aligned = table[i];
    table[i] = fill;
    if (aligned >= 0) table[old_positions[i]] = new_positions[aligned];
  }
}

void Sed_reduction::Finish() {
  old_positions_.Release();
  new_positions_.Release();
  Release_if_large(table_);
  Release_if_large(set_);
}
