#include "align/sed_reduction.h"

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

// The sets of the look-ups: open addressing over exactly twice as many slots
// as codes (a power of two would take up to twice that), slot value code + 1
// so that 0 stays free; the code 0xFFFFFFFF, which has no such value, is a
// flag of its own. The slots are the reduction's, reused from call to call.
struct Code_set {
  std::vector<uint32_t>& slots;
  bool has_top = false;

  // The first slot of `code`: the high half of its mixed bits scaled to the
  // slot count.
  uint32_t Slot_of(uint32_t code) const {
    const uint64_t mixed = (uint64_t{code} * 0x9E3779B97F4A7C15ull) >> 32;
    return static_cast<uint32_t>((mixed * slots.size()) >> 32);
  }
  uint32_t Next(uint32_t slot) const { return slot + 1 == slots.size() ? 0 : slot + 1; }
  bool Contains(uint32_t code) const {
    if (code == 0xFFFFFFFFu) return has_top;
    for (uint32_t slot = Slot_of(code);; slot = Next(slot)) {
      if (slots[slot] == code + 1) return true;
      if (slots[slot] == 0) return false;
    }
  }
};

// How many codes ahead the set loops ask for their slot: the set of a large
// alignment is far larger than the caches, and each code lands on a slot of
// its own.
constexpr int32_t kAhead = 16;

// The smallest part of a look-up loop worth a thread of its own.
constexpr int64_t kCodes_per_part = int64_t{1} << 18;

// Makes `set` the set of `count` codes, at most half full.
void Fill_set(const uint32_t* codes, int32_t count, Code_set& set) {
  Resize(set.slots, 0);
  Resize(set.slots, 2 * static_cast<std::size_t>(count) + 2);
  set.has_top = false;
  for (int32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) __builtin_prefetch(&set.slots[set.Slot_of(codes[i + kAhead])], 1);
    const uint32_t code = codes[i];
    if (code == 0xFFFFFFFFu) {
      set.has_top = true;
      continue;
    }
    uint32_t slot = set.Slot_of(code);
    while (set.slots[slot] != 0 && set.slots[slot] != code + 1) slot = set.Next(slot);
    set.slots[slot] = code + 1;
  }
}

// Keeps, in order, the codes of codes[begin, end) that are in the set at the
// front of that stretch, with their positions in positions[begin, ...);
// returns how many.
int32_t Keep_in_stretch(uint32_t* codes, int32_t begin, int32_t end, const Code_set& set,
                        int32_t* positions) {
  int32_t kept = begin;
  for (int32_t i = begin; i < end; ++i) {
    if (i + kAhead < end) __builtin_prefetch(&set.slots[set.Slot_of(codes[i + kAhead])]);
    if (!set.Contains(codes[i])) continue;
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
                     std::vector<uint32_t>& set_slots, int32_t* positions) {
  Code_set set{set_slots};
  Fill_set(others, other_count, set);
  const int parts = Parts_for(count, kCodes_per_part);
  if (parts == 1) return Keep_in_stretch(codes, 0, count, set, positions);
  const auto begin_of = [&](int part) {
    return static_cast<int32_t>(Part_begin(count, parts, part));
  };
  std::vector<int32_t> kept_in_part(static_cast<std::size_t>(parts), 0);
  Run_parts(parts, [&](int part) {
    kept_in_part[static_cast<std::size_t>(part)] =
        Keep_in_stretch(codes, begin_of(part), begin_of(part + 1), set, positions);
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
