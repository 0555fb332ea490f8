/*
 * Writes the heading, then one line per difference that is not ignored; repeats are kept, because
 * each baseline entry matches one difference.
 */
#include "report/accept_writer.h"

std::string Accepted_baseline(const Check_result& check) {
  std::string out = kBaseline_heading;
  out += '\n';
  for (const Block_check& block : check.blocks) {
    for (const Difference& difference : block.differences) {
      if (difference.status == Difference_status::ignored) continue;
      out += Baseline_line(Entry_of(block, difference));
      out += '\n';
    }
  }
  return out;
}
