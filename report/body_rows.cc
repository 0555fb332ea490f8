/*
 * Turns the line codes of a compared file into the rows of a page. Make_body_rows orders the
 * lines, counts them by kind and writes out the differences with their context, folding each run
 * between into one row. Cut_parts can then divide the result; a fold counts as one row against a
 * budget, however many lines it hides.
 */
#include "report/body_rows.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int kEqual = static_cast<int>(Line_code::equal);
constexpr int kOld_only = static_cast<int>(Line_code::old_only);
constexpr int kNew_only = static_cast<int>(Line_code::new_only);

std::vector<Sed_row> Rows_in_file_order(std::size_t count) {
  std::vector<Sed_row> rows(count);
  for (std::size_t i = 0; i < count; ++i) rows[i].line = i;
  return rows;
}

void Count(const std::vector<int>& codes, const Sed_row& row, Row_counts& counts) {
  const int code = codes[row.line];
  // The partner is tested before the code, so a row with one counts once, as changed, whatever its
  // code.
  if (row.partner != kNo_line) {
    ++counts.changed;
  } else if (code == kEqual) {
    ++counts.equal;
  } else if (code == kOld_only) {
    ++counts.removed;
  } else if (code == kNew_only) {
    ++counts.added;
  } else if (code == kUnreadable) {
    ++counts.unreadable;
  } else {
    ++counts.paired_different;
  }
}

// Which rows are written out: those within `context` rows of a difference.
std::vector<char> Written(const std::vector<char>& difference, int context) {
  const long long n = static_cast<long long>(difference.size());
  std::vector<char> written(difference.size(), 0);
  // Far enough below row 0 that rows before the first difference stay out even with the largest
  // int context, yet i - last cannot overflow. With context 1 and a difference at row 3, this pass
  // marks 3 and 4, the next one 2 and 3.
  long long last = std::numeric_limits<int>::min();
  for (long long i = 0; i < n; ++i) {
    if (difference[i]) last = i;
    if (i - last <= context) written[i] = 1;
  }
  long long next = std::numeric_limits<long long>::max() / 2;
  for (long long i = n - 1; i >= 0; --i) {
    if (difference[i]) next = i;
    if (next - i <= context) written[i] = 1;
  }
  return written;
}

// The part starts: a part of `budget` rows ends before row `end`, moved back
// over the record rows of equal records just before a difference at `end`,
// so that they stay with it, but never back to the part's own start. A first
// budget of 0 gives an empty first part.
std::vector<std::size_t> Part_starts(const std::vector<Page_row>& rows, std::size_t first_budget,
                                     std::size_t part_budget) {
  std::vector<std::size_t> starts;
  if (rows.empty()) return starts;
  starts.push_back(0);
  std::size_t start = 0;
  std::size_t budget = first_budget;
  while (rows.size() - start > budget) {
    std::size_t end = start + budget;
    if (budget > 0 && rows[end].difference) {
      // With a budget of 3, a difference at row 3 and equal rows before it, the end moves from 3
      // to 1: row 0 stays, so the part is not empty.
      std::size_t back = end;
      while (back > start + 1 && !rows[back - 1].fold && !rows[back - 1].difference) --back;
      end = back;
    }
    starts.push_back(end);
    start = end;
    // A budget of 0 here would leave the start where it is, and the loop would not end.
    budget = std::max<std::size_t>(part_budget, 1);
  }
  return starts;
}

}  // namespace

Body_rows Make_body_rows(const Result_file& file, bool pair_lines, int context) {
  Body_rows body;
  if (file.body != Body_kind::records) return body;
  const std::vector<Sed_row> order =
      pair_lines ? Pair_changed_lines(file.codes) : Rows_in_file_order(file.codes.size());
  std::vector<char> difference(order.size(), 0);
  for (std::size_t k = 0; k < order.size(); ++k) {
    difference[k] = order[k].partner != kNo_line || file.codes[order[k].line] != kEqual;
    // Counted before folding, so the totals include the rows that are folded away.
    Count(file.codes, order[k], body.counts);
  }
  const std::vector<char> written = Written(difference, context);
  for (std::size_t k = 0; k < order.size();) {
    if (written[k]) {
      Page_row row;
      row.line = order[k].line;
      row.partner = order[k].partner;
      row.difference = difference[k] != 0;
      body.rows.push_back(row);
      ++k;
      continue;
    }
    // `end` is the last row of the fold, so rows 4 to 9 add 6 to the collapsed count.
    std::size_t end = k;
    while (end + 1 < order.size() && !written[end + 1]) ++end;
    Page_row fold;
    fold.fold = true;
    fold.line = order[k].line;
    fold.last = order[end].line;
    body.rows.push_back(fold);
    body.counts.collapsed += static_cast<long long>(end - k + 1);
    k = end + 1;
  }
  // One part holds all rows until Cut_parts replaces it; no rows give no parts.
  if (!body.rows.empty()) body.part_starts.push_back(0);
  return body;
}

void Cut_parts(Body_rows& body, std::size_t first_budget, std::size_t part_budget) {
  body.part_starts = Part_starts(body.rows, first_budget, part_budget);
}
