// The report's reading of the changed lines of a block aligned by shortest
// edit script: between two lines of other codes, the tool writes the old
// records it aligned with nothing ("20" lines) and then the new ones ("0"
// lines); a changed record thus appears as an old-only line and, further
// down, a new-only line. The pairing puts the k-th old-only line of such a
// run beside its k-th new-only line, as a changed pair, and marks the
// characters that differ with the tool's own character alignment
// (common/record_char_alignment), a double-byte character whole. The result
// files stay as they are.
//
// Used by the page writer (paired rows) and the regression check (its rules
// apply to the changed pairs).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "report/record_line.h"
#include "report/result_header.h"

inline constexpr std::size_t kNo_line = SIZE_MAX;

// One row of a block read with its changed lines paired: body line `line`
// (an index into the block's lines), and when `partner` is set, the new-only
// line shown beside the old-only line `line` as a changed pair.
struct Sed_row {
  std::size_t line = 0;
  std::size_t partner = kNo_line;
  bool operator==(const Sed_row&) const = default;
};

// The body lines given by their line codes (`codes[i]` the code of line i,
// kUnreadable for a line that is no record line), in reading order: each run
// of old-only and new-only lines between two lines of other codes gives first
// its pairs (the k-th old-only line with the k-th new-only line), then the
// old-only or new-only lines left over, each in file order; every other line
// is a row of its own. Every line appears exactly once.
std::vector<Sed_row> Pair_changed_lines(const std::vector<int>& codes);

// How the block compares the characters of a record, as its header gives it.
struct Char_options {
  bool double_byte = false;  // sw_byte_multi: a double-byte character counts as one
  int record_kind = 0;       // sw_kind_compare_record, 0 when not given
};

// The options of the block with this header; `aligned_by_script` tells
// whether its records were aligned by shortest edit script (the pairing
// applies only there).
Char_options Char_options_of(const Result_header& header);
bool Aligned_by_script(const Result_header& header);

// The characters that differ in a changed pair, as 0-based byte ranges of
// each record, in position order.
struct Pair_marks {
  std::vector<Byte_range> old_unmatched;
  std::vector<Byte_range> new_unmatched;
};

// Compares the old record of old-only line `old_line` with the new record of
// new-only line `new_line`. The records are the bytes of their hex rows when
// the lines carry them (the data columns show unprintable bytes replaced),
// else their data columns.
Pair_marks Compare_changed_pair(const Record_line& old_line, const Record_line& new_line,
                                const Char_options& options);
