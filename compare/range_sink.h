// Range_sink: where the character comparison of a record pair puts each
// unmatched range it finds, in the order it finds them.
//
// A comparison on the writer's thread tallies straight into the running list
// of its side (Unmatch_tally); one on a worker thread notes its ranges in a
// Found_ranges, which the merger tallies into the running list later, in the
// order of the pairs.
#pragma once

#include "containers/int_pair.h"

class Range_sink {
 public:
  virtual void Tally(const Int_Pair& range) = 0;

 protected:
  ~Range_sink() = default;
};
