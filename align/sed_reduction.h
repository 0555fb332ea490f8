// Sed_reduction: the exact reduction of an alignment under an equality that
// is equality of texts. Old elements whose code occurs nowhere among the new
// codes, and new elements whose code occurs nowhere among the old ones, have
// no equal element on the other side: they are discarded before the search,
// and the index table of what is left is mapped back.
//
// T_Compare applies it to the exact alignments (function 1) of records and of
// characters, where equal texts have equal codes. It does not apply to an
// equality that is no equivalence of codes, such as the tolerant record
// comparison: a record there may match one whose text differs.
//
// Why the result stays the greedy search's, ties included. Take an old element
// u at position c that equals no new element. No match lies in column c of the
// edit graph, so every path crosses it by one deletion: a point (x, y) right of
// the column is reachable with d edits exactly when (x - 1, y) is reachable
// with d - 1 edits in the graph without u, and the points at or left of it are
// reachable alike in both graphs. A reach value of the search is the furthest
// point of its diagonal reachable with the pass's edits, and a visit chooses
// the neighbour that gives the further start, the insertion when both give the
// same start. So the values and choices of the search without u are those of
// the full search, moved one column left, one diagonal down and one pass
// earlier where they lie right of the column: two candidate starts on the same
// side of the column compare alike, ties included, and one right of it beats
// one at or left of it in both searches, as no tie is possible across the
// column. A run that stops at the column in the full search goes on, after
// the one deletion every path makes there, as the run of the corresponding
// visit without u. The trace back follows the choices, so it writes the same
// pairs. A new element that equals no old element is a row that every path
// crosses by an insertion: the same holds with rows for columns. Discarding
// the elements one after another discards them all. The aligned pairs are the
// full search's; the edits are fewer by the number of discarded elements,
// which is how a pass bound carries over. The differential tests check the
// whole against the literal search, exhaustively on short sequences and on
// large random suites built to hold many such elements. Stripping a common
// suffix, by contrast, changes the result (old BADEBDC, new ADC) and is not
// done.
//
// Only elements whose code is absent are discarded; an element that shares
// its code with an unequal one (a collision of long texts) is kept, which the
// argument allows: it holds for any set of elements without an equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "align/sed_alignment.h"

class Sed_reduction {
 public:
  // Sets up the reduction of n old elements with codes old_codes against m
  // new elements with codes new_codes. The codes of the kept elements are
  // moved, in order, to the front of each array, which must stay in place
  // until the alignment is done: they are the only copy of the kept codes.
  void Build(uint32_t* old_codes, int32_t n, uint32_t* new_codes, int32_t m);

  // True when no element was discarded: the full alignment is then as cheap.
  bool Keeps_all() const { return kept_old_n_ == n_ && kept_new_n_ == m_; }

  // Positions and codes of the kept elements, in order.
  const int32_t* Old_positions() const { return old_positions_.Get(); }
  const int32_t* New_positions() const { return new_positions_.Get(); }
  const uint32_t* Old_codes() const { return old_codes_; }
  const uint32_t* New_codes() const { return new_codes_; }

  // Aligns the kept elements with equal(x, y) on kept positions and writes
  // the aligned pairs into old_to_new (n entries, positions of the full
  // sequences); other entries are left as they are. The result is the full
  // alignment's: the same completion and pairs, and its edit count, with
  // last_pass bounding the edits of the full alignment. `progress`, when
  // given, observes the search of the kept elements.
  template <class Equal>
  Sed_result Align(const Equal& equal, int32_t* old_to_new, int64_t last_pass,
                   const Sed_tuning& tuning = Sed_tuning(), Sed_progress* progress = nullptr) {
    const int64_t discarded = (int64_t{n_} - kept_old_n_) + (int64_t{m_} - kept_new_n_);
    Sed_result result;
    if (last_pass >= 0 && last_pass < discarded) return result;
    const int64_t kept_last = last_pass < 0 ? kSed_unbounded : last_pass - discarded;
    if (kept_old_n_ == 0 || kept_new_n_ == 0) {
      // Nothing can match: the full search's path is all edits.
      const int64_t rest = int64_t{kept_old_n_} + kept_new_n_;
      if (kept_last >= 0 && kept_last < rest) return result;
      result.completed = true;
      result.edits = discarded + rest;
      return result;
    }
    // The table of the kept elements: the front of old_to_new itself when
    // all its entries hold one negative fill, else a table of its own.
    int32_t fill;
    const bool in_place = Is_one_negative_fill(old_to_new, n_, &fill);
    int32_t* kept_table = in_place ? old_to_new : Start_table();
    result = Sed_align(kept_old_n_, kept_new_n_, equal, kept_table, kept_last, tuning, progress);
    if (!result.completed) return result;
    result.edits += discarded;
    if (in_place) {
      Spread_in_place(old_to_new, fill);
    } else {
      for (int32_t i = 0; i < kept_old_n_; ++i) {
        if (kept_table[i] >= 0) old_to_new[Old_positions()[i]] = New_positions()[kept_table[i]];
      }
    }
    return result;
  }

  // Gives back the memory of a large alignment (see Depth_lease).
  void Finish();

 private:
  // Positions of the kept elements of one side, in a table of as many entries.
  class Positions {
   public:
    // The positions of the `count` elements marked in `marks`, in order.
    void Fill(const std::vector<uint64_t>& marks, int32_t count);
    const int32_t* Get() const { return entries_.get(); }
    // Gives back a large table.
    void Release();

   private:
    std::unique_ptr<int32_t[]> entries_;
    std::size_t capacity_ = 0;
  };

  // The table of its own, every entry -2.
  int32_t* Start_table();
  // Whether the n entries of `table` are all one value below 0 (then *fill).
  static bool Is_one_negative_fill(const int32_t* table, int32_t n, int32_t* fill);
  // Moves the kept elements' entries from the front of `table` to their old
  // positions, the rest of the table keeping `fill`.
  void Spread_in_place(int32_t* table, int32_t fill) const;

  int32_t n_ = 0;
  int32_t m_ = 0;
  int32_t kept_old_n_ = 0;
  int32_t kept_new_n_ = 0;
  Positions old_positions_;
  Positions new_positions_;
  const uint32_t* old_codes_ = nullptr;  // the caller's arrays, kept codes first
  const uint32_t* new_codes_ = nullptr;
  std::vector<int32_t> table_;
  std::vector<uint32_t> set_;  // the slots of the look-up sets (see the .cc)
  // The kept elements of each side, one bit per element: the positions are
  // written from them once the set is gone.
  std::vector<uint64_t> old_marks_;
  std::vector<uint64_t> new_marks_;
};
