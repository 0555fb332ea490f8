/*
 * Holds the memory side of the edit-script search: tables indexed by diagonal, copies of the reach
 * table after chosen passes, and scratch space for the trace back. Start must come first, then
 * Begin_search, then After_pass with rising pass numbers, because the row lookups are binary
 * searches over rows_. Finish trims the buffers and leaves the object ready for another Start.
 */
#include "align/sed_alignment.h"

#include <cmath>
#include <new>

#include "align/kept_buffers.h"
#include "base/allocation.h"
#include "base/diagnostics.h"

namespace {

// The largest n + m the diagonal table takes. Reach values grow by at most one
// per pass beyond n, so every reach and every y = x - k of the search then fits
// in 32 bits.
constexpr int64_t kMax_elements = int64_t{1} << 29;

// Size of a diagonal-table entry as reported: the reach and the freeze pass.
constexpr int64_t kEntry_bytes = 2 * sizeof(int32_t);

// Rows are stored in blocks: the first small, for the many short alignments of
// character tables, then doubling up to 16 MiB.
constexpr int64_t kFirst_block_values = int64_t{1} << 12;
constexpr int64_t kLargest_block_values = int64_t{1} << 22;

// Buffer and capacity must change together: a freed buffer with its old capacity would make Grow
// return null.
template <class Buffer>
void Release_if_large(Buffer& buffer, int64_t& capacity) {
  if (!Too_large_to_keep(capacity)) return;
  buffer.reset();
  capacity = 0;
}

// Old contents are not carried over, and growing frees the old array, so pointers from an earlier
// call for the same buffer become invalid.
int32_t* Grow(std::unique_ptr<int32_t[]>& buffer, int64_t& capacity, int64_t count) {
  if (count > capacity) {
    buffer.reset(New_array_or<int32_t>(static_cast<std::size_t>(count), [&] {
      buffer.reset();
      capacity = 0;
      Memory_failure(kUnit_template, __LINE__, static_cast<std::size_t>(count) * sizeof(int32_t));
    }));
    capacity = count;
  }
  return buffer.get();
}

}  // namespace

Sed_store::~Sed_store() = default;

void Sed_store::Start(int32_t n, int32_t m, const Sed_tuning& tuning) {
  this->n = n;
  this->m = m;
  tuning_ = tuning;
  const int64_t limit_oldnew = int64_t{n} + m + 1;
  const int64_t entries = limit_oldnew + 2;  // diagonals -(m + 1) .. n + 1
  // The old tables go before the new ones are allocated, so both sizes are not held at once; their
  // contents need not survive, as Begin_search sets reach again.
  if (entries > table_capacity_) {
    reach_table_.reset();
    freeze_table_.reset();
    table_capacity_ = 0;
    const auto failure = [&] {
      reach_table_.reset();
      freeze_table_.reset();
      (Fatal(kUnit_array, __LINE__)
       << "  Cross_Line[wkl_limit_oldnew + 1]  ;  " << (limit_oldnew + 1) * kEntry_bytes)
          .Exit(kExit_structure);
    };
    if (limit_oldnew - 1 > kMax_elements) failure();
    const auto count = static_cast<std::size_t>(entries);
    reach_table_.reset(New_array_or<int32_t>(count, failure));
    freeze_table_.reset(New_array_or<int32_t>(count, failure));
    table_capacity_ = entries;
  }
  // Shifts the base so that negative diagonals index directly: with n = 3 and m = 2 there are 8
  // entries, reach[-3] is entry 0 and reach[4] is entry 7.
  reach = reach_table_.get() + m + 1;
  freeze = freeze_table_.get() + m + 1;
}

void Sed_store::Begin_search(int32_t lo, int32_t hi) {
  for (int32_t k = lo; k <= hi; ++k) reach[k] = Initial_reach(k);
  rows_.clear();
  // Blocks from an earlier search stay allocated; writing restarts in the last one, which is
  // possible because the rows pointing into it are gone.
  block_used_ = 0;
  dense_used_ = 0;
  dense_ = true;
  next_sparse_ = 0;
  row_values_ = 0;
  windows_made_ = 0;
}

void Sed_store::After_pass(int32_t pass, int32_t lo, int32_t hi) {
  const int64_t count = std::max<int64_t>(int64_t{hi} - lo + 1, 0);
  bool keep = false;
  if (dense_) {
    if (dense_used_ + count <= tuning_.dense_values) {
      dense_used_ += count;
      keep = true;
    } else {
      // The pass that overflows the dense budget becomes the first sparse row. In a full search
      // with long sequences pass d adds 2d + 1 values, so passes 0 to 2047 fill the default
      // 4194304 exactly; pass 2048 is kept here and the next is 2048 + 90 = 2138.
      dense_ = false;
      next_sparse_ = pass;
    }
  }
  if (!dense_ && pass >= next_sparse_) {
    const int32_t interval = std::max(
        tuning_.min_interval, static_cast<int32_t>(2.0 * std::sqrt(static_cast<double>(pass))));
    next_sparse_ = pass + std::max(interval, 1);
    keep = true;
  }
  if (!keep || row_values_ + count > tuning_.row_budget) return;
  row_values_ += count;
  int32_t* space = count > 0 ? Row_space(count) : nullptr;
  // A copy is needed because later passes overwrite reach in place.
  if (count > 0) std::copy(reach + lo, reach + hi + 1, space);
  try {
    rows_.push_back(Row{pass, lo, hi, space});
  } catch (const std::bad_alloc&) {
    Memory_failure(kUnit_template, __LINE__, (rows_.size() + 1) * sizeof(Row));
  }
}

// A row lies within one block so that values[k - lo] works; the unused tail of a full block is
// skipped. Adding blocks leaves earlier rows' pointers valid, since only the owning pointers move.
int32_t* Sed_store::Row_space(int64_t count) {
  if (!blocks_.empty() && block_used_ + count <= block_sizes_.back()) {
    int32_t* space = blocks_.back().get() + block_used_;
    block_used_ += count;
    return space;
  }
  const int64_t grown = blocks_.empty() ? kFirst_block_values
                                        : std::min(kLargest_block_values, 2 * block_sizes_.back());
  const int64_t size = std::max(count, grown);
  int32_t* block =
      New_array_or_fatal<int32_t>(kUnit_template, __LINE__, static_cast<std::size_t>(size));
  try {
    blocks_.emplace_back(block);
    block_sizes_.push_back(size);
  } catch (const std::bad_alloc&) {
    Memory_failure(kUnit_template, __LINE__, sizeof(int64_t) + sizeof(int32_t*));
  }
  block_used_ = count;
  return block;
}

const Sed_store::Row* Sed_store::Find_row(int32_t pass) const {
  const auto it = std::lower_bound(rows_.begin(), rows_.end(), pass,
                                   [](const Row& row, int32_t p) { return row.pass < p; });
  return it != rows_.end() && it->pass == pass ? &*it : nullptr;
}

void Sed_store::Kept_around(int32_t pass, int32_t none_above, int32_t* below,
                            int32_t* above) const {
  // Finds the first row after pass; its predecessor is the row below. With rows 2048 and 2138
  // kept, pass 2100 gives those two.
  const auto it = std::upper_bound(rows_.begin(), rows_.end(), pass,
                                   [](int32_t p, const Row& row) { return p < row.pass; });
  *above = it != rows_.end() ? it->pass : none_above;
  *below = it != rows_.begin() ? (it - 1)->pass : -1;
}

int32_t* Sed_store::Window(int level, int64_t count) {
  if (level == 0) ++windows_made_;
  const std::size_t at = static_cast<std::size_t>(level);
  // Adding a level moves only the owning pointers, so the rows that upper levels still read stay
  // in place.
  if (at >= windows_.size()) {
    try {
      windows_.resize(at + 1);
      window_capacities_.resize(at + 1, 0);
    } catch (const std::bad_alloc&) {
      Memory_failure(kUnit_template, __LINE__, (at + 1) * sizeof(int64_t));
    }
  }
  return Grow(windows_[at], window_capacities_[at], count);
}

int32_t* Sed_store::Cursors(int32_t lo, int32_t hi, int32_t value) {
  const int64_t count = int64_t{hi} - lo + 1;
  int32_t* cursors = Grow(cursors_, cursor_capacity_, count);
  std::fill(cursors, cursors + count, value);
  return cursors;
}

void Sed_store::Finish() {
  rows_.clear();
  // Pops from the back, so the first block survives unless it is itself too large to keep.
  while (blocks_.size() > 1 || (!blocks_.empty() && Too_large_to_keep(block_sizes_.back()))) {
    blocks_.pop_back();
    block_sizes_.pop_back();
  }
  block_used_ = 0;
  for (std::size_t at = 0; at < windows_.size(); ++at) {
    Release_if_large(windows_[at], window_capacities_[at]);
  }
  Release_if_large(cursors_, cursor_capacity_);
  if (Too_large_to_keep(table_capacity_)) {
    reach_table_.reset();
    freeze_table_.reset();
    table_capacity_ = 0;
  }
  reach = nullptr;
  freeze = nullptr;
}
