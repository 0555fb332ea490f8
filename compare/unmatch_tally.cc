#include "compare/unmatch_tally.h"

namespace {

uint64_t Key_of(const Int_Pair& range) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(range.Get_pos0())) << 32) |
         static_cast<uint32_t>(range.Get_len());
}

}  // namespace

void Unmatch_tally::Rebuild_index() {
  nodes_.clear();
  const Node* tail = Get_tail_node();
  for (Node* node = Get_head_node()->p_next; node != tail; node = node->p_next) {
    nodes_.emplace(Key_of(*node->p_element), node);
  }
  indexed_cnt_ = Get_cnt();
}

void Unmatch_tally::Tally(const Int_Pair& range, int32_t times) {
  if (indexed_cnt_ != Get_cnt()) Rebuild_index();
  const uint64_t key = Key_of(range);
  auto found = nodes_.find(key);
  if (found != nodes_.end() && found->second->p_element->compare1(1, range) != 2) {
    // The list was reordered (the header sorts it): index it again.
    Rebuild_index();
    found = nodes_.find(key);
  }
  if (found != nodes_.end()) {
    found->second->tag += times;
    return;
  }
  Add_copy(range);
  Node* added = Get_tail_node()->p_prev;
  added->tag = times;
  nodes_.emplace(key, added);
  indexed_cnt_ = Get_cnt();
}

void Unmatch_tally::Tally_all(const T_List<Int_Pair>& found) {
  const Node* tail = found.Get_tail_node();
  for (const Node* node = found.Get_head_node()->p_next; node != tail; node = node->p_next) {
    Tally(*node->p_element, node->tag);
  }
}
