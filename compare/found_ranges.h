// Found_ranges: the unmatched ranges that the comparison of one record pair
// found, in the order it found them, until the merger tallies them into the
// running list of their side (Unmatch_tally::Tally_all).
//
// The comparisons of a body's pairs run on worker threads and are merged on
// another. The ranges are kept as packed numbers in one array that keeps its
// room from pair to pair, not as a list with a heap block per range: such
// blocks were made on one thread, read on the merger's and freed on whichever
// thread ran the pair object next, so that every thread's heap handed out
// blocks whose memory another core had last written, and the comparisons took
// a third more time on eight threads than on one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "compare/range_sink.h"

class Found_ranges final : public Range_sink {
 public:
  void Tally(const Int_Pair& range) override {
    ranges_.push_back(Packed{range.Get_pos0(), range.Get_len()});
  }
  // Starts empty, keeping the room unless it is larger than `kept_bytes`.
  void Clear(std::size_t kept_bytes) {
    if (ranges_.capacity() * sizeof(Packed) > kept_bytes) {
      std::vector<Packed>().swap(ranges_);
    } else {
      ranges_.clear();
    }
  }

  struct Packed {
    int32_t pos0;
    int32_t len;
  };
  const std::vector<Packed>& Ranges() const { return ranges_; }

 private:
  std::vector<Packed> ranges_;
};
