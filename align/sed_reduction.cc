#include "align/sed_reduction.h"

#include <bit>
#include <new>

#include "base/diagnostics.h"

namespace {

// Vectors up to this many entries stay allocated for the next alignment.
constexpr std::size_t kKept_entries = std::size_t{1} << 16;

template <class Vector>
void Release(Vector& vector) {
  if (vector.capacity() > kKept_entries) Vector().swap(vector);
}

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

// Keeps, in order, the elements of `codes` found in the set of `others`.
int32_t Keep_present(const uint32_t* codes, int32_t count, const uint32_t* others,
                     int32_t other_count, std::vector<uint32_t>& set,
                     std::vector<int32_t>& positions, std::vector<uint32_t>& kept_codes) {
  bool has_top;
  const int shift = Fill_set(others, other_count, set, &has_top);
  Resize(positions, static_cast<std::size_t>(count));
  Resize(kept_codes, static_cast<std::size_t>(count));
  int32_t kept = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!In_set(codes[i], set, shift, has_top)) continue;
    positions[kept] = i;
    kept_codes[kept] = codes[i];
    ++kept;
  }
  return kept;
}

}  // namespace

void Sed_reduction::Build(const uint32_t* old_codes, int32_t n, const uint32_t* new_codes,
                          int32_t m) {
  n_ = n;
  m_ = m;
  kept_old_n_ = Keep_present(old_codes, n, new_codes, m, set_, old_positions_, old_codes_);
  kept_new_n_ = Keep_present(new_codes, m, old_codes, n, set_, new_positions_, new_codes_);
}

void Sed_reduction::Start_table() {
  Resize(table_, static_cast<std::size_t>(kept_old_n_));
  std::fill(table_.begin(), table_.end(), -2);
}

void Sed_reduction::Finish() {
  Release(old_positions_);
  Release(new_positions_);
  Release(old_codes_);
  Release(new_codes_);
  Release(table_);
  Release(set_);
}
