/*
 * Counts repeated ranges by looking each one up in a hash index of list nodes, then raising the
 * tag of the node found or appending a new node. The index points into the list, so Tally checks
 * it twice, by the list's count and by the range in the node found, and rebuilds it on a mismatch.
 */
#include "compare/unmatch_tally.h"

#include <algorithm>

namespace {

// Position in the high half, length in the low: (1, 2) gives 0x100000002. Going through uint32_t
// keeps a negative length from overwriting the high half.
uint64_t Key_of(const Int_Pair& range) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(range.Get_pos0())) << 32) |
         static_cast<uint32_t>(range.Get_len());
}

constexpr std::size_t kFirst_slots = 64;

}  // namespace

Unmatch_tally::Slot& Unmatch_tally::Slot_of(uint64_t key) {
  const std::size_t mask = slots_.size() - 1;
  // Fibonacci hashing spreads the ranges' packed positions and lengths.
  std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 32) & mask;
  while (slots_[at].node != nullptr && slots_[at].key != key) at = (at + 1) & mask;
  return slots_[at];
}

void Unmatch_tally::Index_new(uint64_t key, Node* node) {
  // Grows before more than half the slots are used (the 33rd key turns 64 into 128), so a probe
  // always meets a free slot.
  if (2 * (used_ + 1) > static_cast<int>(slots_.size())) {
    std::vector<Slot> old(std::max(kFirst_slots, 2 * slots_.size()), Slot{0, nullptr});
    old.swap(slots_);
    for (const Slot& slot : old) {
      if (slot.node != nullptr) Slot_of(slot.key) = slot;
    }
  }
  Slot_of(key) = Slot{key, node};
  ++used_;
}

void Unmatch_tally::Rebuild_index() {
  slots_.assign(slots_.empty() ? kFirst_slots : slots_.size(), Slot{0, nullptr});
  used_ = 0;
  const Node* tail = Get_tail_node();
  for (Node* node = Get_head_node()->p_next; node != tail; node = node->p_next) {
    const uint64_t key = Key_of(*node->p_element);
    // Of equal ranges the first node stays indexed.
    if (Slot_of(key).node == nullptr) Index_new(key, node);
  }
  indexed_cnt_ = Get_cnt();
}

void Unmatch_tally::Tally(const Int_Pair& range, int32_t times) {
  if (indexed_cnt_ != Get_cnt() || slots_.empty()) Rebuild_index();
  const uint64_t key = Key_of(range);
  Node* found = Slot_of(key).node;
  // A reordering leaves the count unchanged, so only the range itself shows it.
  if (found != nullptr && found->p_element->compare1(1, range) != 2) {
    // The list was reordered (the header sorts it): index it again.
    Rebuild_index();
    found = Slot_of(key).node;
  }
  if (found != nullptr) {
    found->tag += times;
    return;
  }
  Add_copy(range);
  Node* added = Get_tail_node()->p_prev;
  added->tag = times;
  Index_new(key, added);
  // Takes in the node just added; otherwise the next call would rebuild the index.
  indexed_cnt_ = Get_cnt();
}

void Unmatch_tally::Tally_all(const Found_ranges& found) {
  for (const Found_ranges::Packed& range : found.Ranges()) {
    Tally(Int_Pair(range.pos0, range.len), 1);
  }
}
