#include "align/t_compare.h"

#include <memory>

namespace {

// Tables up to this many entries stay allocated for the next alignment.
constexpr std::size_t kKept_entries = std::size_t{1} << 16;

void Release(std::vector<uint32_t>& table) {
  if (table.capacity() > kKept_entries) std::vector<uint32_t>().swap(table);
}

}  // namespace

void Text_hash_tables::Finish() {
  Release(old_side);
  Release(new_side);
  reduction.Finish();
}
