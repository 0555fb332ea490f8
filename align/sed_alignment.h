// Shortest-edit-script alignment of an old and a new sequence. The engine
// follows the greedy O(ND) shortest edit script of E. Myers ("An O(ND)
// Difference Algorithm and Its Variations", 1986): a furthest-reach search
// over the diagonals of the edit graph, one pass per edit count, and the trace
// back of the path it finds into an old-to-new index table.
//
// T_Compare aligns records and characters through this engine. The engine sees
// the two sequences only as their lengths n, m and an equality test
// equal(x, y) of old element x with new element y; the test is a template
// parameter so that it inlines into the search loop.
//
// The search. Diagonal k holds the points (x, y) with x - y = k. reach[k] is
// the furthest old position reached on diagonal k; it starts at -|k|, except
// reach[1] = 0, values that stand in for the diagonals outside the band. Pass d
// (d edits) visits k = -d, -d + 2, ... up to min(d, n), skipping k < -m and any
// diagonal whose reach already touches the right (x >= n) or the bottom
// (y >= m) edge. A visit enters diagonal k from the neighbour that gives the
// further start: from k + 1 (an insertion, move kind 1, x = reach[k + 1]) when
// reach[k - 1] < reach[k + 1], otherwise from k - 1 (a deletion, move kind 4,
// x = reach[k - 1] + 1). When both give the same start (reach[k + 1] =
// reach[k - 1] + 1) the insertion is taken; equal reach values are no such
// tie, as the deletion then starts one further. The visit then follows the
// run of equal elements. The first visit that ends at x >= n and y >= m
// completes the path.
//
// The steps. Each visit is a step {x_begin, kind} appended to its diagonal's
// step list. The trace back walks from the final diagonal; on each diagonal it
// moves a cursor (kept between searches) toward older steps until one has
// x_begin <= the current limit, writes that step's run of matches and turns to
// the diagonal the step came from.
//
// An example: old ABC, new AC (n = 3, m = 2).
//   pass 0, k = 0: reach[-1] = -1 < reach[1] = 0, so x = 0 (kind 1); A = A
//     runs to x = 1, where B differs from C: reach[0] = 1.
//   pass 1, k = -1: reach[-2] = -2 < reach[0] = 1, so x = 1, y = 2 (kind 1):
//     the bottom edge, reach[-1] = 1.
//   pass 1, k = 1: reach[0] = 1 >= reach[2] = -2, so x = 2, y = 1 (kind 4);
//     C = C runs to (3, 2): the path is complete with one edit.
//   trace back: diagonal 1, any limit: the step of pass 1 (x_begin 2) writes
//     old 2 -> new 1; kind 4 turns to diagonal 0 with limit 1, whose step of
//     pass 0 (x_begin 0) writes old 0 -> new 0; x is then 0 and the trace ends.
//   The table is 0, -2, 1 (B unmatched) with two aligned pairs.
//
// The storage. Recording a step for every visit costs about D * D / 2 steps
// for D edits. The engine records none: a step is a function of the reach
// values of the neighbouring diagonals after the previous pass (see Step_of).
// It keeps rows of reach values instead: the row of every pass while the rows
// are few, then one row every ~2 * sqrt(d) passes, up to a fixed budget of
// values; when the trace back needs a pass whose row was not kept, it
// recomputes the passes after the last kept row in a narrow window of
// diagonals around the path, and a long stretch of passes in levels of
// windows, each within a budget of its own (see Sed_engine::Level). Memory is
// thus bounded whatever D is; past the budgets the trace back recomputes more.
// The index table, the aligned-pair count and the completion are the same as
// with every step recorded; Sed_engine::Search_back explains why the cursor
// walk can be shortened. For the D of about 13,000 of two files of a million
// records with 1% changed, the rows take about 20 MiB where recorded steps
// (88 million of them) would take hundreds of MiB.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

#include "align/depth_lease.h"
#include "base/diagnostics.h"

struct Sed_result {
  bool completed = false;  // a path reached (n, m) within the pass bound
  int32_t pairs = 0;       // aligned pairs written into the table (0 when not completed)
  int64_t edits = -1;      // the pass that completed the path; -1 when none did
};

// No bound on the number of passes: the search runs up to pass n + m.
inline constexpr int64_t kSed_unbounded = -1;

// How many reach rows are kept. Only the memory and the amount of recomputation
// depend on it, never the result; tests vary it to exercise recomputation.
struct Sed_tuning {
  int64_t dense_values = int64_t{1} << 22;  // keep every row until rows hold this many values
  int32_t min_interval = 16;                // then keep one every max(this, 2 * sqrt(pass)) passes
  // Alignments of at least this many elements in all search a bounded band of
  // diagonals (see Sed_engine::Run); shorter ones are cheap enough in full.
  int64_t pruning_threshold = 4096;
  // At most this many values in all kept rows; past it no more rows are kept
  // and the trace back recomputes the rest from the last one.
  int64_t row_budget = int64_t{1} << 25;
  // At most about this many values in each level of recomputation windows
  // (see Sed_engine::Build_level).
  int64_t window_budget = int64_t{1} << 22;
};

// An observer of a long alignment's search, for a progress display: the
// search tells it now and then what part of its work is behind it, an
// estimate that only grows (Sed_engine::Report; the rare full search after a
// too small bound starts again from 0). It only observes: the alignment's
// result never depends on it. Called on the aligning thread.
class Sed_progress {
 public:
  // `part` (0 to 1) of the search is done.
  virtual void Aligning(double part) = 0;

 protected:
  ~Sed_progress() = default;
};

// Storage of one alignment: the diagonal table, the kept reach rows, the
// recomputation windows and the trace-back cursors, leased per nesting depth on
// a thread (Depth_lease). Allocation failures end the process with their
// diagnostics.
class Sed_store {
 public:
  static constexpr const char* kLease_unit = kUnit_template;

  struct Row {
    int32_t pass;
    int32_t lo;  // the row holds the reach of diagonals lo..hi after `pass`
    int32_t hi;
    const int32_t* values;  // values[k - lo]
  };

  Sed_store() = default;
  Sed_store(const Sed_store&) = delete;
  Sed_store& operator=(const Sed_store&) = delete;
  ~Sed_store();

  // Sets up the diagonal table for n old and m new elements; no reach is set
  // until a search begins.
  void Start(int32_t n, int32_t m, const Sed_tuning& tuning);
  const Sed_tuning& Tuning() const { return tuning_; }
  // Readies a search that reads only the diagonals lo..hi: sets their reach
  // to its initial value and forgets the rows of an earlier search. The rest
  // of the table is never written, so a bounded search of a large alignment
  // takes memory only for its band.
  void Begin_search(int32_t lo, int32_t hi);
  // Keeps the reach of diagonals lo..hi after the complete pass `pass` when
  // the schedule asks for it (nothing of a row with lo > hi).
  void After_pass(int32_t pass, int32_t lo, int32_t hi);
  // The kept row of `pass`, or null.
  const Row* Find_row(int32_t pass) const;
  // For a pass that was not kept: the greatest kept pass below it (-1: the
  // initial state) and the smallest kept pass above it (`none_above` when
  // there is none).
  void Kept_around(int32_t pass, int32_t none_above, int32_t* below, int32_t* above) const;
  // The space of recomputation level `level`: `count` values, contents
  // undefined; level 0 is built from the kept rows.
  int32_t* Window(int level, int64_t count);
  // The windows of level 0 handed out since the search began: the
  // recomputations of the trace back from kept rows.
  int64_t Windows_made() const { return windows_made_; }
  // Cursors for the diagonals lo..hi, each set to `value`.
  int32_t* Cursors(int32_t lo, int32_t hi, int32_t value);
  // Gives back what a large alignment took, keeping small buffers for reuse.
  void Finish();

  static int32_t Initial_reach(int32_t k) { return k == 1 ? 0 : (k < 0 ? k : -k); }

  int32_t n = 0;
  int32_t m = 0;
  int32_t* reach = nullptr;   // reach[k] for k in -(m + 1) .. n + 1 (set over the search's band)
  int32_t* freeze = nullptr;  // freeze[k]: the pass whose visit left k on an edge

 private:
  int32_t* Row_space(int64_t count);

  Sed_tuning tuning_;
  std::unique_ptr<int32_t[]> reach_table_;
  std::unique_ptr<int32_t[]> freeze_table_;
  int64_t table_capacity_ = 0;
  std::vector<std::unique_ptr<int32_t[]>> blocks_;
  std::vector<int64_t> block_sizes_;
  int64_t block_used_ = 0;  // values used in the last block
  std::vector<Row> rows_;
  int64_t dense_used_ = 0;
  bool dense_ = true;
  int32_t next_sparse_ = 0;
  int64_t row_values_ = 0;                           // values in all kept rows
  std::vector<std::unique_ptr<int32_t[]>> windows_;  // one per level
  std::vector<int64_t> window_capacities_;
  int64_t windows_made_ = 0;
  std::unique_ptr<int32_t[]> cursors_;
  int64_t cursor_capacity_ = 0;
};

// An equality test may offer Likely(x, y), a cheaper test that is true
// whenever the test itself is (and perhaps for some unequal pairs too): the
// quick walk that bounds the search (see Sed_engine::Run) then uses it.
template <class Equal>
concept Sed_likely_test = requires(const Equal& equal, int32_t x, int32_t y) {
  { equal.Likely(x, y) } -> std::convertible_to<bool>;
};

template <class Equal>
class Sed_engine {
 public:
  // `progress`, when given, is told how far the search is.
  Sed_engine(int32_t n, int32_t m, const Equal& equal, Sed_store& store,
             Sed_progress* progress = nullptr)
      : n_(n), m_(m), equal_(equal), store_(store), progress_(progress) {}

  // Runs the passes 0..last_pass; on completion traces the path back into
  // old_to_new.
  //
  // Long alignments search only the diagonals that can still matter under a
  // bound e on the edits: the edits of a path found by a quick forward walk
  // (or last_pass when smaller). Pass d visits only the diagonals within
  // s(d) = e - d of c = n - m. This gives the full search's result when the
  // shortest path needs D <= e edits:
  // - A visit of pass d reads diagonals k - 1 and k + 1 as pass d - 1 left
  //   them and k as pass d - 2 left it. A visit within s(d) of c therefore
  //   reads only diagonals within s(d) + 1 = s(d - 1) of c, which the bounded
  //   search visited exactly as the full one did (by induction over the
  //   passes); diagonals outside the band keep stale values that no visit
  //   inside it reads.
  // - Only diagonal c completes, in pass D, where s(D) = e - D >= 0 keeps it.
  //   Suppose the first completing visit were on k > c. It ends at
  //   x >= m + k > n, past the right edge, so it started there (a run stops
  //   at the edge). A deletion would have started from (x - 1, y) on k - 1,
  //   a point already complete; so it is an insertion from k + 1, which then
  //   held (x, m - 1), past the right edge. A diagonal that holds a point past
  //   the right edge is never visited again (reach never decreases) and so
  //   keeps that point. Follow the insertions up from k + 1: each came from
  //   the next diagonal at the same x, one row higher. The chain is finite
  //   (initial reach values never lie past the right edge), so it ends in a
  //   deletion from the diagonal below its first link, at x - 1 on the same
  //   row: that diagonal is k, which would then have been on the edge and not
  //   visited now, or a link of the chain, which keeps a point one row off
  //   that one. Below c, rows and columns swap roles.
  // - Each step of the traced path moves one diagonal and one pass, so at
  //   pass p the path lies within D - p <= s(p) of c; the trace back reads its
  //   neighbours after pass p - 1, within s(p - 1). It examines no other step
  //   (see Search_back).
  // A slack one smaller drops c from pass D when D = e. The walk may pair
  // elements by a cheaper test that can also be true for unequal ones
  // (Sed_likely_test); then its path may be no path at all, e can be too
  // small, and no visit completes by pass e (a completing visit there would
  // complete the full search as well): the full search then runs from the
  // start.
  Sed_result Run(int64_t last_pass, int32_t* old_to_new) {
    Sed_result result;
    const int64_t limit = static_cast<int64_t>(n_) + m_;
    const int64_t last = last_pass < 0 || last_pass > limit ? limit : last_pass;
    bool completed = false;
    if (limit >= store_.Tuning().pruning_threshold) {
      const int64_t walk = Path_edits();
      if (walk < last) {
        bound_ = static_cast<int32_t>(walk);
        completed = Search(walk);
      }
      if (!completed) bound_ = static_cast<int32_t>(last);
    }
    if (!completed && !Search(last)) return result;
    result.completed = true;
    result.edits = final_.pass;
    result.pairs = Trace_back(old_to_new);
    return result;
  }

 private:
  struct Step {
    int32_t pass;
    int32_t k;
    int32_t x_begin;
    int32_t kind;  // 1 = entered from k + 1, 4 = entered from k - 1
  };

  static constexpr int32_t kTail = std::numeric_limits<int32_t>::max();
  static constexpr int32_t kHead = -1;

  // Lowest and highest diagonal of pass d.
  int32_t Band_lo(int32_t d) const { return d <= m_ ? -d : -m_ + ((d - m_) & 1); }
  int32_t Band_hi(int32_t d) const { return d <= n_ ? d : n_ - ((d - n_) & 1); }

  // One visit of diagonal k, given the reach values after the previous pass
  // (before[j - lo] is the reach of diagonal j): false when the diagonal is
  // skipped, else the step and the new reach.
  bool Visit(const int32_t* before, int32_t lo, int32_t k, int32_t* x_begin, int32_t* kind,
             int32_t* x_end) {
    const int32_t xk = before[k - lo];
    if (xk >= n_ || xk - k >= m_) return false;
    const int32_t below = before[k - 1 - lo];
    const int32_t above = before[k + 1 - lo];
    int32_t x;
    if (below < above) {
      x = above;
      *kind = 1;
    } else {
      x = below + 1;
      *kind = 4;
    }
    *x_begin = x;
    int32_t y = x - k;
    // Positions are never negative here; the test only keeps every read
    // inside the sequences.
    if (x >= 0 && y >= 0) {
      while (x < n_ && y < m_ && equal_(x, y)) {
        ++x;
        ++y;
      }
    }
    *x_end = x;
    return true;
  }

  // The diagonals pass d visits (every other one from lo to hi; none when
  // lo > hi): the band, narrowed to the slack of a bounded search.
  void Pass_band(int32_t d, int32_t* lo, int32_t* hi) const {
    *lo = Band_lo(d);
    *hi = Band_hi(d);
    if (bound_ < 0) return;
    const int32_t centre = n_ - m_;
    const int32_t slack = bound_ - d;
    int32_t from = centre - slack;
    if (((from - d) & 1) != 0) ++from;
    int32_t to = centre + slack;
    if (((to - d) & 1) != 0) --to;
    *lo = std::max(*lo, from);
    *hi = std::min(*hi, to);
  }

  // The number of diagonals pass d visits at most (skipped ones included).
  int64_t Pass_width(int32_t d) const {
    int32_t lo, hi;
    Pass_band(d, &lo, &hi);
    return lo <= hi ? (int64_t{hi} - lo) / 2 + 1 : 0;
  }

  // Progress reports of a search: one once at least kVisits_per_report
  // diagonals were visited since the last, so that an observer costs little
  // however short the passes are.
  static constexpr int64_t kVisits_per_report = 4096;
  struct Search_progress {
    int64_t done = 0;   // visits so far, skipped diagonals included
    int64_t total = 0;  // the visits of all passes up to the search's last
    int64_t next_report = kVisits_per_report;
  };

  Search_progress Start_progress(int32_t last) const {
    Search_progress progress;
    for (int32_t d = 0; d <= last; ++d) progress.total += Pass_width(d);
    return progress;
  }

  // The part reported after pass d: the larger of the part of the visits
  // done and how far the centre diagonal, where the path ends, has come
  // towards (n, m). The first alone stays low when the bound is far above
  // the edits the path needs; the second alone stays low while the path runs
  // on other diagonals. Both only grow during a search.
  void Report(int32_t d, Search_progress& progress) const {
    progress.done += Pass_width(d);
    if (progress.done < progress.next_report) return;
    progress.next_report = progress.done + kVisits_per_report;
    const int32_t centre = n_ - m_;
    const int64_t front = 2 * int64_t{store_.reach[centre]} - centre;  // x + y of its reach
    const double visits = static_cast<double>(progress.done) / static_cast<double>(progress.total);
    const double way =
        static_cast<double>(std::max<int64_t>(front, 0)) / (static_cast<double>(n_) + m_);
    progress_->Aligning(std::min(std::max(visits, way), 1.0));
  }

  // The diagonals a search reads: the visits of pass d read the diagonals
  // next to those of Pass_band(d), so a bounded search reads those within
  // bound_ + 1 of c, and a full one the whole table.
  void Search_band(int32_t* lo, int32_t* hi) const {
    *lo = -(m_ + 1);
    *hi = n_ + 1;
    if (bound_ < 0) return;
    const int64_t centre = int64_t{n_} - m_;
    *lo = static_cast<int32_t>(std::max<int64_t>(*lo, centre - bound_ - 1));
    *hi = static_cast<int32_t>(std::min<int64_t>(*hi, centre + bound_ + 1));
  }

  // The diagonals of the row kept after pass d: those the search has visited
  // by then, within the slack of a bounded search. The trace back reads a row
  // only there: the path lies within s(d + 1) of c at pass d + 1 (see Run),
  // and the search back reads the neighbours of a step of pass d + 1 after
  // pass d, within s(d + 1) + 1 = s(d); a recomputation from the row is exact
  // over the band as well, since a visit within the slack reads only
  // diagonals within the slack of the pass before.
  void Row_band(int32_t d, int32_t* lo, int32_t* hi) const {
    *lo = std::max(-d, -m_);
    *hi = std::min(d, n_);
    if (bound_ < 0) return;
    const int64_t centre = int64_t{n_} - m_;
    const int64_t slack = int64_t{bound_} - d;
    *lo = static_cast<int32_t>(std::max<int64_t>(*lo, centre - slack));
    *hi = static_cast<int32_t>(std::min<int64_t>(*hi, centre + slack));
  }

  bool Search(int64_t last_pass) {
    int32_t band_lo, band_hi;
    Search_band(&band_lo, &band_hi);
    store_.Begin_search(band_lo, band_hi);
    int32_t* reach = store_.reach;
    const int64_t limit = static_cast<int64_t>(n_) + m_;  // passes 0..n + m
    const int32_t last =
        static_cast<int32_t>(last_pass < 0 || last_pass > limit ? limit : last_pass);
    Search_progress progress;
    if (progress_ != nullptr) progress = Start_progress(last);
    for (int32_t d = 0; d <= last; ++d) {
      int32_t lo, hi;
      Pass_band(d, &lo, &hi);
      for (int32_t k = lo; k <= hi; k += 2) {
        // Reach is read and written in place: a
        // visit of pass d reads its own diagonal, last written in pass d - 2,
        // and its two neighbours, written in pass d - 1.
        int32_t x_begin, kind, x;
        if (!Visit(reach, 0, k, &x_begin, &kind, &x)) continue;
        reach[k] = x;
        if (x >= n_ || x - k >= m_) {
          store_.freeze[k] = d;
          if (x >= n_ && x - k >= m_) {
            final_ = Step{d, k, x_begin, kind};
            return true;
          }
        }
      }
      int32_t row_lo, row_hi;
      Row_band(d, &row_lo, &row_hi);
      store_.After_pass(d, row_lo, row_hi);
      if (progress_ != nullptr) Report(d, progress);
    }
    return false;
  }

  // How far ahead the quick walk looks for the next equal pair.
  static constexpr int32_t kWalk_window = 8;

  // Equality as the quick walk sees it.
  bool Walk_equal(int32_t x, int32_t y) const {
    if constexpr (Sed_likely_test<Equal>) {
      return equal_.Likely(x, y);
    } else {
      return equal_(x, y);
    }
  }

  // The edits of one path from (0, 0) to (n, m): runs of equal pairs, and at a
  // difference the nearest deletion, insertion or change (looking up to
  // kWalk_window elements ahead) after which the sequences agree again, else
  // one change. Any path bounds the shortest one from above.
  int64_t Path_edits() {
    int64_t edits = 0;
    int32_t x = 0;
    int32_t y = 0;
    while (x < n_ && y < m_) {
      if (Walk_equal(x, y)) {
        ++x;
        ++y;
        continue;
      }
      int32_t t = 1;
      for (; t <= kWalk_window; ++t) {
        if (x + t < n_ && Walk_equal(x + t, y)) {
          x += t;
          edits += t;
          break;
        }
        if (y + t < m_ && Walk_equal(x, y + t)) {
          y += t;
          edits += t;
          break;
        }
        if (x + t < n_ && y + t < m_ && Walk_equal(x + t, y + t)) {
          x += t;
          y += t;
          edits += 2 * t;
          break;
        }
      }
      if (t > kWalk_window) {
        ++x;
        ++y;
        edits += 2;
      }
    }
    return edits + (n_ - x) + (m_ - y);
  }

  // Reach of diagonal j after the complete pass p.
  int32_t Reach_after(int32_t p, int32_t j) {
    if (p < 0) return Sed_store::Initial_reach(j);
    if (const Sed_store::Row* row = store_.Find_row(p)) {
      return j < row->lo || j > row->hi ? Sed_store::Initial_reach(j) : row->values[j - row->lo];
    }
    return Level_reach(0, p, j);
  }

  // Recomputation. Level 0 recomputes the passes after the kept row below p,
  // up to the next kept row (or the completing pass), on a window of
  // diagonals centred on j; level i + 1 recomputes in the same way the passes
  // between two rows that level i kept. Row t of a level holds the reach
  // after pass base + t for the diagonals center - radius .. center + radius;
  // it is exact within radius - t of the centre, because a visit reads only
  // the two neighbouring diagonals. A level keeps every row when they fit in
  // the window budget, else every spacing-th (and row 0), and computes the
  // others in two rolling rows.
  //
  // The radius is passes + 2 + reserve. The trace back queries the two
  // neighbours of the path's diagonal after each pass, going one pass back
  // and moving at most one diagonal per step, so a query after pass q that
  // follows the first one of a level (after pass p, at a neighbour j of the
  // path) lies within (p - q) + 2 diagonals of j; passes + 2 keeps every such
  // query inside the level: one recomputation per segment between kept rows.
  // (A smaller radius would give the same answers with more recomputation.)
  // The reserve is the radius of the level below, so that a level built for a
  // query the level above accepts (within radius - t - reserve of its centre)
  // starts from a row that is exact over all of its width.
  struct Level {
    bool valid = false;
    int32_t base = 0;  // row 0: the reach after pass `base`
    int32_t last = 0;  // the last pass recomputed
    int32_t center = 0;
    int32_t radius = 0;
    int32_t width = 0;
    int32_t spacing = 1;  // rows t with t % spacing == 0 are kept
    int32_t reserve = 0;
    int32_t* rows = nullptr;  // kept row t at rows + (t / spacing) * width
  };
  static constexpr int kMax_levels = 40;

  // The spacing of a level of `passes` passes: 1 when every row fits in the
  // budget, else at least sqrt(passes + 1) and at most half the passes, so
  // that every level below is smaller.
  int32_t Spacing(int32_t passes) const {
    const int64_t full = (int64_t{passes} + 1) * (2 * (int64_t{passes} + 2) + 1);
    if (passes <= 2 || full <= store_.Tuning().window_budget) return 1;
    const int64_t by_budget = (full + store_.Tuning().window_budget - 1) /
                              std::max<int64_t>(store_.Tuning().window_budget, 1);
    int64_t root = static_cast<int64_t>(std::sqrt(static_cast<double>(passes) + 1));
    while (root * root < int64_t{passes} + 1) ++root;
    return static_cast<int32_t>(std::min<int64_t>(std::max(root, by_budget), (passes + 1) / 2));
  }

  // The reserve of a level of `passes` passes: the largest radius of a level
  // below it (radii grow with the passes).
  int32_t Reserve(int32_t passes) const {
    const int32_t spacing = Spacing(passes);
    return spacing == 1 ? 0 : Radius(spacing - 1);
  }
  int32_t Radius(int32_t passes) const { return passes + 2 + Reserve(passes); }

  int32_t Level_reach(int i, int32_t p, int32_t j) {
    Level& level = levels_[i];
    if (!(level.valid && p > level.base && p <= level.last &&
          std::abs(j - level.center) <= level.radius - (p - level.base) - level.reserve)) {
      Build_level(i, p, j);
    }
    const int32_t t = p - level.base;
    if (t % level.spacing == 0) {
      return level.rows[static_cast<int64_t>(t / level.spacing) * level.width +
                        (j - level.center + level.radius)];
    }
    return Level_reach(i + 1, p, j);
  }

  // Builds level i for the query of pass p (not kept above it) at diagonal j.
  void Build_level(int i, int32_t p, int32_t j) {
    // Cannot happen: the spacing halves the passes at least.
    if (i >= kMax_levels) {
      (Fatal(kUnit_array, __LINE__) << "  Sed level over limit  ;  " << i).Exit(kExit_structure);
    }
    Level& level = levels_[i];
    int32_t base, last;
    if (i == 0) {
      int32_t above;
      store_.Kept_around(p, final_.pass, &base, &above);
      last = above - 1;
    } else {
      const Level& up = levels_[i - 1];
      base = up.base + (p - up.base) / up.spacing * up.spacing;
      last = std::min(base + up.spacing - 1, up.last);
    }
    const int32_t passes = last - base;
    level.valid = true;
    level.base = base;
    level.last = last;
    level.center = j;
    level.spacing = Spacing(passes);
    level.reserve = level.spacing == 1 ? 0 : Radius(level.spacing - 1);
    level.radius = passes + 2 + level.reserve;
    level.width = 2 * level.radius + 1;
    for (int below = i + 1; below < kMax_levels && levels_[below].valid; ++below) {
      levels_[below].valid = false;
    }
    const int64_t width = level.width;
    const int64_t kept = passes / level.spacing + 1;
    int32_t* space = store_.Window(i, (kept + 2) * width);
    level.rows = space;
    int32_t* before = space + kept * width;
    int32_t* after = before + width;
    const int32_t lo0 = j - level.radius;
    for (int64_t x = 0; x < width; ++x) {
      const int32_t k = lo0 + static_cast<int32_t>(x);
      before[x] = i == 0 ? Reach_kept(base, k) : Up_row_value(i - 1, base, k);
    }
    std::copy(before, before + width, level.rows);
    for (int32_t t = 1; t <= passes; ++t) {
      const int32_t d = base + t;
      std::copy(before, before + width, after);
      int32_t from = std::max(Band_lo(d), lo0 + t);
      if (((from - d) & 1) != 0) ++from;
      const int32_t to = std::min(Band_hi(d), lo0 + level.width - 1 - t);
      for (int32_t k = from; k <= to; k += 2) {
        int32_t x_begin, kind, x;
        if (Visit(before, lo0, k, &x_begin, &kind, &x)) after[k - lo0] = x;
      }
      if (t % level.spacing == 0) {
        std::copy(after, after + width, level.rows + (t / level.spacing) * width);
      }
      std::swap(before, after);
    }
  }

  // The value of diagonal k in the kept row of pass p of level i.
  int32_t Up_row_value(int i, int32_t p, int32_t k) const {
    const Level& level = levels_[i];
    const int32_t t = p - level.base;
    return level.rows[static_cast<int64_t>(t / level.spacing) * level.width +
                      (k - level.center + level.radius)];
  }

  // Reach of diagonal j after a kept pass (or the initial state).
  int32_t Reach_kept(int32_t p, int32_t j) {
    if (p < 0) return Sed_store::Initial_reach(j);
    const Sed_store::Row* row = store_.Find_row(p);
    return j < row->lo || j > row->hi ? Sed_store::Initial_reach(j) : row->values[j - row->lo];
  }

  // The step that pass p recorded on diagonal k (k must have been visited in p):
  // the same choice the search made from the reach values after pass p - 1.
  Step Step_of(int32_t p, int32_t k) {
    const int32_t below = Reach_after(p - 1, k - 1);
    const int32_t above = Reach_after(p - 1, k + 1);
    if (below < above) return Step{p, k, above, 1};
    return Step{p, k, below + 1, 4};
  }

  // The last pass that visited diagonal k (-1 if none). A diagonal is visited
  // in every pass of its parity from |k| on, until a visit leaves it on an edge
  // (then the skip rule holds for good, since only a visit changes its reach)
  // or the search completes; in the completing pass only the diagonals below
  // the final one were visited.
  int32_t Last_visit(int32_t k) const {
    if (k < -m_ || k > n_) return -1;
    const int32_t x = store_.reach[k];
    if (x >= n_ || x - k >= m_) return store_.freeze[k];
    const int32_t d = final_.pass;
    if (((d - k) & 1) == 0) return k < final_.k ? d : d - 2;
    return d - 1;
  }

  // The backward search on diagonal k with `limit`: the cursor steps toward
  // older steps until one has x_begin <= limit; it stays where the search
  // stopped. The steps of diagonal k come from the passes |k|, |k| + 2, ...,
  // Last_visit(k), oldest first.
  //
  // `after` is the pass of the step found before (kTail for the first search).
  // Every step on this diagonal from a pass after `after` has x_begin > limit,
  // so the cursor walk passes over all of them; the search starts at the newest
  // step before `after` instead of walking there. Why: reach values never
  // decrease from pass to pass, and a step's x_begin is
  // max(reach[k + 1], reach[k - 1] + 1) after the previous pass. If the step
  // found before came from k - 1 (kind 4) at pass p, with x_begin b, this
  // search runs on k - 1 with limit b - 1, and a step of k - 1 at a pass
  // q > p has x_begin >= reach[k] after q - 1 >= reach[k] after p >= b. If it
  // came from k + 1 (kind 1), the limit is b, and a step of k + 1 at q > p has
  // x_begin >= reach[k] + 1 after q - 1 >= b + 1. (Reach values never
  // decrease because a visit starts at or beyond its previous start, since
  // the neighbours' reach never decreased, and so follows its run at least as
  // far; a diagonal that is skipped keeps its value.) The found passes thus
  // fall from search to search, and a cursor left on an earlier-found step
  // always sits after the new `after`.
  bool Search_back(int32_t k, int64_t limit, int32_t after, Step* found) {
    int32_t& cursor = cursors_[k - cursor_lo_];
    const int32_t first = k < 0 ? -k : k;
    int32_t p = Last_visit(k);
    if (cursor != kTail) p = std::min(p, cursor - 2);
    if (after != kTail) p = std::min(p, after - 1);
    if (((p - k) & 1) != 0) --p;
    for (; p >= first; p -= 2) {
      const Step step = Step_of(p, k);
      if (step.x_begin <= limit) {
        cursor = p;
        *found = step;
        return true;
      }
    }
    cursor = kHead;
    return false;
  }

  int32_t Trace_back(int32_t* old_to_new) {
    // The trace back moves at most one diagonal per search, and at most d_f
    // searches find a step, so it stays within the final band plus one.
    cursor_lo_ = std::max(-(final_.pass + 1), -(m_ + 1));
    cursors_ = store_.Cursors(cursor_lo_, std::min(final_.pass + 1, n_ + 1), kTail);
    int32_t pairs = 0;
    int32_t k = final_.k;
    int64_t x = static_cast<int64_t>(n_) + m_;  // the first search accepts any step
    int64_t y = m_;
    int32_t after = kTail;
    while (y != 0 && x != 0) {
      Step step;
      const bool found = Search_back(k, x, after, &step);
      x = std::min<int64_t>(x, n_);
      const int64_t xs = found ? step.x_begin : 0;
      for (int64_t i = x - 1; i >= std::max<int64_t>(xs, 0); --i) {
        old_to_new[i] = static_cast<int32_t>(i - k);
        ++pairs;
      }
      x = xs;
      if (!found) break;
      if (step.kind == 1) {
        ++k;
      } else {
        --k;
        --x;
      }
      y = x - k;
      after = step.pass;
    }
    return pairs;
  }

  const int32_t n_;
  const int32_t m_;
  const Equal equal_;
  Sed_store& store_;
  Sed_progress* const progress_;
  Step final_{};
  int32_t bound_ = -1;  // the edit bound of a pruned search; -1: full search
  int32_t* cursors_ = nullptr;
  int32_t cursor_lo_ = 0;
  Level levels_[kMax_levels];
};

// Aligns n old with m new elements (n, m >= 0; equal(x, y) tells whether old
// element x matches new element y). On completion writes i - k into
// old_to_new[i] (n entries) for every matched old position and returns the
// aligned-pair count; other entries are left as they are. With last_pass >= 0
// the search gives up after that pass (the result is then not completed and
// the table untouched). `progress`, when given, observes the search.
template <class Equal>
Sed_result Sed_align(int32_t n, int32_t m, Equal&& equal, int32_t* old_to_new,
                     int64_t last_pass = kSed_unbounded, const Sed_tuning& tuning = Sed_tuning(),
                     Sed_progress* progress = nullptr) {
  Depth_lease<Sed_store> lease;
  lease.Get().Start(n, m, tuning);
  Sed_engine<std::decay_t<Equal>> engine(n, m, equal, lease.Get(), progress);
  return engine.Run(last_pass, old_to_new);
}
