#include "align/sed_reduction.h"

#include <bit>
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

// Marks, in `marks` (one bit per code), the codes of codes[begin, end) that
// are in the set; `begin` is a multiple of 64, so that the stretch owns its
// words of the marks (the last may end anywhere).
void Mark_stretch(const uint32_t* codes, int32_t begin, int32_t end, const Code_set& set,
                  uint64_t* marks) {
  for (int32_t i = begin; i < end; ++i) {
    if (i + kAhead < end) __builtin_prefetch(&set.slots[set.Slot_of(codes[i + kAhead])]);
    if (set.Contains(codes[i])) marks[i >> 6] |= uint64_t{1} << (i & 63);
  }
}

// Marks the `count` codes that are found in the set of `others`. Large tables
// are looked up in parts side by side.
void Mark_present(const uint32_t* codes, int32_t count, const uint32_t* others, int32_t other_count,
                  std::vector<uint32_t>& set_slots, std::vector<uint64_t>& marks) {
  Code_set set{set_slots};
  Fill_set(others, other_count, set);
  Resize(marks, 0);
  Resize(marks, (static_cast<std::size_t>(count) + 63) / 64);
  const int parts = Parts_for(count, kCodes_per_part);
  if (parts == 1) return Mark_stretch(codes, 0, count, set, marks.data());
  const auto begin_of = [&](int part) {
    return part == parts ? count : static_cast<int32_t>(Part_begin(count, parts, part) & ~63);
  };
  Run_parts(parts, [&](int part) {
    Mark_stretch(codes, begin_of(part), begin_of(part + 1), set, marks.data());
  });
}

// Calls visit(i) for every marked position i, in order.
template <class Visit>
void For_each_marked(const std::vector<uint64_t>& marks, Visit visit) {
  for (std::size_t w = 0; w < marks.size(); ++w) {
    for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1) {
      visit(static_cast<int32_t>(w * 64 + std::countr_zero(bits)));
    }
  }
}

// Moves the marked codes, in order, to the front of `codes`; returns how
// many. A code never moves up, so none is overwritten before it moves.
int32_t Keep_marked(uint32_t* codes, const std::vector<uint64_t>& marks) {
  int32_t kept = 0;
  For_each_marked(marks, [&](int32_t i) { codes[kept++] = codes[i]; });
  return kept;
}

}  // namespace

void Sed_reduction::Build(uint32_t* old_codes, int32_t n, uint32_t* new_codes, int32_t m) {
  n_ = n;
  m_ = m;
  old_codes_ = old_codes;
  new_codes_ = new_codes;
  Mark_present(old_codes, n, new_codes, m, set_, old_marks_);
  kept_old_n_ = Keep_marked(old_codes, old_marks_);
  // A new code occurs among the old codes exactly when it occurs among the
  // kept ones: an old element with that code has an equal code on the new
  // side, so it was kept. The smaller set gives the same answer.
  Mark_present(new_codes, m, old_codes, kept_old_n_, set_, new_marks_);
  kept_new_n_ = Keep_marked(new_codes, new_marks_);
  // The set is needed no more; a large one goes before the positions of the
  // kept elements are written, and they before the search.
  Release_if_large(set_);
  old_positions_.Fill(old_marks_, kept_old_n_);
  new_positions_.Fill(new_marks_, kept_new_n_);
  Release_if_large(old_marks_);
  Release_if_large(new_marks_);
}

void Sed_reduction::Positions::Fill(const std::vector<uint64_t>& marks, int32_t count) {
  const auto wanted = static_cast<std::size_t>(count > 0 ? count : 1);
  if (capacity_ < wanted) {
    entries_.reset();
    capacity_ = 0;
    entries_.reset(New_array_or_fatal<int32_t>(kUnit_array, __LINE__, wanted));
    capacity_ = wanted;
  }
  int32_t* entries = entries_.get();
  int32_t k = 0;
  For_each_marked(marks, [&](int32_t i) { entries[k++] = i; });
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
  Release_if_large(old_marks_);
  Release_if_large(new_marks_);
}
