/*
 * Decides whether the ignore rules account for every unmatched byte in a pair of records.
 * Judge_pair judges the old and the new side separately, and both must pass. For each side the
 * rules are turned into byte ranges and laid over one flag per byte, so several rules may cover a
 * difference together. The lines of the rules that touched unmatched bytes are returned with the
 * verdict.
 */
#include "report/ignored_text.h"

#include <algorithm>

namespace {

void Append_columns(const Ignore_rule& rule, const Record_units& units,
                    std::vector<Byte_range>& out) {
  // Columns count from 1, units from 0, and the end is exclusive: columns 3 to 5 are units 2, 3
  // and 4. A record too short for the first column adds no range.
  const std::size_t first = rule.from - 1;
  if (first >= units.Count()) return;
  const std::size_t end = rule.to == kTo_end ? units.Count() : std::min(rule.to, units.Count());
  out.push_back(units.Bytes(first, end));
}

void Append_field(const Ignore_rule& rule, const Record_units& units,
                  std::vector<Byte_range>& out) {
  std::size_t field = 1;
  std::size_t begin = 0;
  // The loop goes one past the last unit so that the end of the record closes the last field as a
  // separator would. In "a,b" field 2 begins at unit 2 and is closed at 3; a field the record
  // lacks adds nothing.
  for (std::size_t unit = 0; unit <= units.Count(); ++unit) {
    if (unit < units.Count() && units.codes[unit] != rule.separator) continue;
    if (field == rule.field) {
      out.push_back(units.Bytes(begin, unit));
      return;
    }
    ++field;
    begin = unit + 1;
  }
}

void Append_pattern(const Ignore_rule& rule, const Record_units& units,
                    std::vector<Byte_range>& out) {
  const std::wstring& text = units.text;
  for (auto match = std::wsregex_iterator(text.begin(), text.end(), *rule.pattern);
       match != std::wsregex_iterator(); ++match) {
    // An empty match covers nothing, and its length less 1 would wrap around below.
    if (match->length() == 0) continue;
    const auto first = static_cast<std::size_t>(match->position());
    const std::size_t last = first + static_cast<std::size_t>(match->length()) - 1;
    // Match positions count characters of units.text, so unit_of converts them to units. The last
    // character is looked up, not the one after it, which may lie past the end.
    out.push_back(units.Bytes(units.unit_of[first], units.unit_of[last] + 1));
  }
}

// Marks the bytes of `ranges` in `covered`; true when one of them touches an
// unmatched byte (`unmatched` marks those).
bool Cover(const std::vector<Byte_range>& ranges, const std::vector<char>& unmatched,
           std::vector<char>& covered) {
  bool touches = false;
  for (const Byte_range& range : ranges) {
    for (std::size_t k = range.pos0; k < range.pos0 + range.len; ++k) {
      covered[k] = 1;
      touches = touches || unmatched[k] != 0;
    }
  }
  return touches;
}

// Judges one side: whether all its unmatched bytes are covered; the lines of
// the rules that touch them are added to `lines`.
bool Judge_side(const std::vector<const Ignore_rule*>& rules, const Pair_side& side,
                std::vector<int>& lines) {
  std::vector<char> unmatched(side.record.size(), 0);
  for (const Byte_range& range : *side.unmatched) {
    // A range that leaves the record fails the side before anything is written out of bounds.
    // Testing the length first keeps the subtraction from wrapping.
    if (range.len > side.record.size() || range.pos0 > side.record.size() - range.len) {
      return false;
    }
    std::fill_n(unmatched.begin() + static_cast<std::ptrdiff_t>(range.pos0), range.len, 1);
  }
  if (side.unmatched->empty()) return true;
  const Record_units units = Read_record_units(side.record);
  std::vector<char> covered(side.record.size(), 0);
  std::vector<Byte_range> ranges;
  // Rules are applied even when everything is already covered, so that each one touching an
  // unmatched byte is named.
  for (const Ignore_rule* rule : rules) {
    ranges.clear();
    Append_ignored_ranges(*rule, units, ranges);
    if (Cover(ranges, unmatched, covered)) lines.push_back(rule->line);
  }
  for (std::size_t k = 0; k < unmatched.size(); ++k) {
    if (unmatched[k] != 0 && covered[k] == 0) return false;
  }
  return true;
}

}  // namespace

void Append_ignored_ranges(const Ignore_rule& rule, const Record_units& units,
                           std::vector<Byte_range>& out) {
  switch (rule.kind) {
    case Rule_kind::columns:
      Append_columns(rule, units, out);
      break;
    case Rule_kind::field:
      Append_field(rule, units, out);
      break;
    case Rule_kind::pattern:
      Append_pattern(rule, units, out);
      break;
  }
}

Ignore_verdict Judge_pair(const std::vector<const Ignore_rule*>& rules, const Pair_side& old_side,
                          const Pair_side& new_side) {
  Ignore_verdict verdict;
  // With nothing unmatched on either side both would pass Judge_side, so this case must leave
  // early with the default verdict.
  if (rules.empty() || (old_side.unmatched->empty() && new_side.unmatched->empty())) {
    return verdict;
  }
  std::vector<int> lines;
  if (!Judge_side(rules, old_side, lines) || !Judge_side(rules, new_side, lines)) return verdict;
  // A rule that touches both sides is listed twice, and unique drops only neighbours, so the sort
  // comes first: 5, 2, 5 becomes 2, 5.
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  verdict.ignored = true;
  verdict.rule_lines = std::move(lines);
  return verdict;
}
