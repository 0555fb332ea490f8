// Unmatch_tally: the running list of unmatched ranges of one side of a
// comparison.
//
// Every unmatched range that the character-level comparison finds in a record
// of that side is tallied here: a range already in the list has its node's tag
// (the number of times it was found) raised by one, a new one is appended with
// tag 1. The driver creates one per side and line range; the report header
// prints it with these counts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compare/found_ranges.h"
#include "compare/range_sink.h"
#include "containers/int_pair.h"
#include "containers/t_list_save.h"

class Unmatch_tally final : public T_List_Save<Int_Pair>, public Range_sink {
 public:
  explicit Unmatch_tally(const std::string& name = " ") : T_List_Save<Int_Pair>(name) {}

  // Records `range`. A large file can record many distinct ranges, so the
  // lookup goes through an index of the list instead of a walk; the list
  // itself stays the only record of the counts.
  void Tally(const Int_Pair& range) override { Tally(range, 1); }
  // Records `range` as found `times` times.
  void Tally(const Int_Pair& range, int32_t times);
  // Records every range of `found`, in its order: the same list results as
  // when each range had been tallied here directly. The comparisons of record
  // pairs that run on worker threads each note their ranges there, and the
  // merger adds them here in the order of the pairs.
  void Tally_all(const Found_ranges& found);

 private:
  using Node = List_Node<Int_Pair>;

  // The index: each distinct range to the first node that holds it, in an
  // open-addressed table (a power of two of slots, at most half of them used,
  // no allocation per range). It describes the list while the list has the
  // count it had when the index last saw it.
  struct Slot {
    uint64_t key;
    Node* node;  // null: a free slot
  };
  void Rebuild_index();
  // The slot that holds `key`, or the free slot where it belongs.
  Slot& Slot_of(uint64_t key);
  // Indexes `node` under `key`, which is not indexed yet.
  void Index_new(uint64_t key, Node* node);

  std::vector<Slot> slots_;
  int used_ = 0;
  int indexed_cnt_ = 0;
};
