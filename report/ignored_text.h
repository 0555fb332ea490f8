// The rules of a check applied to one differing record pair: the text each
// rule leaves out of a record, and whether every unmatched character of the
// pair lies in such text (then the pair counts as ignored). Used by the
// check (report/run_check) on positional pairs, key matches and the changed
// pairs of the SED pairing.
#pragma once

#include <string_view>
#include <vector>

#include "report/record_line.h"
#include "report/record_units.h"
#include "report/rules_file.h"

// Appends the byte ranges of the record that `rule` ignores.
void Append_ignored_ranges(const Ignore_rule& rule, const Record_units& units,
                           std::vector<Byte_range>& out);

// One side of a differing pair: the record's bytes and its unmatched ranges.
struct Pair_side {
  std::string_view record;
  const std::vector<Byte_range>* unmatched = nullptr;
};

struct Ignore_verdict {
  bool ignored = false;
  std::vector<int> rule_lines;  // when ignored: the rules that cover an unmatched character
};

// Whether every unmatched character of both sides lies in text that one of
// `rules` ignores. A pair with no unmatched character at all, or a range
// outside its record, is never ignored.
Ignore_verdict Judge_pair(const std::vector<const Ignore_rule*>& rules, const Pair_side& old_side,
                          const Pair_side& new_side);
