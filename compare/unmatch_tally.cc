#include "compare/unmatch_tally.h"

#include <cstdint>
#include <unordered_map>

namespace {

using Node = List_Node<Int_Pair>;

uint64_t Key_of(const Int_Pair& range) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(range.Get_pos0())) << 32) |
         static_cast<uint32_t>(range.Get_len());
}

// The index of one running list: each distinct range to the first node that
// holds it. It describes the list only while the list is the one it was built
// for and has the count it had; anything else rebuilds it.
struct Tally_index {
  const T_List_Save<Int_Pair>* list = nullptr;
  int cnt = 0;
  std::unordered_map<uint64_t, Node*> nodes;

  bool Describes(const T_List_Save<Int_Pair>& running) const {
    return list == &running && cnt == running.Get_cnt();
  }
  void Rebuild(const T_List_Save<Int_Pair>& running) {
    list = &running;
    cnt = running.Get_cnt();
    nodes.clear();
    const Node* tail = running.Get_tail_node();
    for (Node* node = running.Get_head_node()->p_next; node != tail; node = node->p_next) {
      nodes.emplace(Key_of(*node->p_element), node);
    }
  }
};

// A comparison keeps two running lists, one per side.
Tally_index indexes[2];
int next_victim = 0;

Tally_index& Index_for(const T_List_Save<Int_Pair>& running) {
  for (Tally_index& index : indexes) {
    if (index.Describes(running)) return index;
  }
  for (Tally_index& index : indexes) {
    if (index.list == &running) {
      index.Rebuild(running);
      return index;
    }
  }
  Tally_index& index = indexes[next_victim];
  next_victim = 1 - next_victim;
  index.Rebuild(running);
  return index;
}

}  // namespace

void Tally_unmatch_range(T_List_Save<Int_Pair>& running, const Int_Pair& range) {
  Tally_index& index = Index_for(running);
  const uint64_t key = Key_of(range);
  auto found = index.nodes.find(key);
  if (found != index.nodes.end() && found->second->p_element->compare1(1, range) != 2) {
    // The list was reordered (the header sorts it): index it again.
    index.Rebuild(running);
    found = index.nodes.find(key);
  }
  if (found != index.nodes.end()) {
    ++found->second->tag;
    return;
  }
  running.Add_copy(range);
  index.nodes.emplace(key, running.Get_tail_node()->p_prev);
  index.cnt = running.Get_cnt();
}
